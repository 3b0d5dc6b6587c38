// Looking components up by type: the answers kept per dynamic type are dynamic_cast's, for derived
// classes, interfaces reached through a virtual base, and objects asked again under every type.
#include "engine/scene/ComponentCast.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>
#include <vector>

using namespace engine;

namespace {

struct Shape : Component {};
struct Square : Shape {};
struct Marked {
    virtual ~Marked() = default;
    int mark = 0;
};
// An interface beside Component, and another reached through a virtual base, as the event handlers are.
struct Handler {
    virtual ~Handler() = default;
};
struct Clicks : virtual Handler {};
struct Drags : virtual Handler {};
struct Button final : Square, Marked, Clicks, Drags {};
struct Plain final : Component {};

class ComponentLookupTest : public testsupport::EngineFixture {};

TEST_F(ComponentLookupTest, EveryLookupAgreesWithDynamicCastAskedTwice) {
    GameObject* go = GameObject::Create("holder");
    Component* const made[] = {go->AddComponent<Plain>(), go->AddComponent<Shape>(),
                               go->AddComponent<Square>(), go->AddComponent<Button>()};
    // The second round reads the kept answers; both must be what dynamic_cast gives, pointer for pointer.
    for (int round = 0; round < 2; ++round) {
        for (Component* c : made) {
            EXPECT_EQ(ComponentCast<Shape>(c), dynamic_cast<Shape*>(c));
            EXPECT_EQ(ComponentCast<Square>(c), dynamic_cast<Square*>(c));
            EXPECT_EQ(ComponentCast<Marked>(c), dynamic_cast<Marked*>(c));
            EXPECT_EQ(ComponentCast<Handler>(c), dynamic_cast<Handler*>(c));
            EXPECT_EQ(ComponentCast<Clicks>(c), dynamic_cast<Clicks*>(c));
            EXPECT_EQ(ComponentCast<Button>(c), dynamic_cast<Button*>(c));
            EXPECT_EQ(ComponentCast<Plain>(c), dynamic_cast<Plain*>(c));
        }
    }
    EXPECT_EQ(ComponentCast<Shape>(nullptr), nullptr);

    // The object's own lookups: first in order, all of a kind, a kind with none.
    EXPECT_EQ(go->GetComponent<Shape>(), made[1]);
    EXPECT_EQ(go->GetComponents<Square>(),
              (std::vector<Square*>{static_cast<Square*>(made[2]), static_cast<Square*>(made[3])}));
    Marked* marked = go->GetComponent<Marked>();
    ASSERT_NE(marked, nullptr);
    marked->mark = 3; // the pointer is the interface inside the button, not the button's own address
    EXPECT_EQ(static_cast<Button*>(made[3])->mark, 3);
    EXPECT_EQ(go->GetComponent<Handler>(), dynamic_cast<Handler*>(made[3]));
}

// Forty component types, every other one a Shape: one target type meets more dynamic types than its
// kept answers first have room for.
template <int N> struct Numbered final : std::conditional_t<N % 2 == 0, Shape, Component> {};

template <int... N> void AddNumbered(GameObject* root, std::integer_sequence<int, N...>) {
    (GameObject::Create("child", root)->AddComponent<Numbered<N>>(), ...);
}
template <int... N> bool EachFindsItself(GameObject* root, std::integer_sequence<int, N...>) {
    return ((root->GetComponentsInChildren<Numbered<N>>().size() == 1) && ...);
}

TEST_F(ComponentLookupTest, BranchSearchesFindEveryKindAmongManyTypes) {
    GameObject* root = GameObject::Create("root");
    constexpr auto kinds = std::make_integer_sequence<int, 40>{};
    AddNumbered(root, kinds);
    GameObject::Create("button", root)->AddComponent<Button>();
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(root->GetComponentsInChildren<Shape>().size(), 21u);
        EXPECT_EQ(root->GetComponentsInChildren<Clicks>().size(), 1u);
        EXPECT_EQ(root->GetComponentsInChildren<Component>().size(), 41u);
        EXPECT_TRUE(EachFindsItself(root, kinds));
    }
    EXPECT_NE(root->GetComponentInChildren<Numbered<38>>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Square>(), root->GetComponentInChildren<Button>());
}

} // namespace
