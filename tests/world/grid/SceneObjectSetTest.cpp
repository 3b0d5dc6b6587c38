// The per-cell object set: identity, no duplicates, and what happens to objects destroyed while listed.
#include "world/grid/SceneObjectSet.h"

#include "support/EngineFixture.h"

using game::SceneObjectSet;

namespace {

class SceneObjectSetTest : public testsupport::EngineFixture {};

TEST_F(SceneObjectSetTest, HoldsEachObjectOnceInTheOrderAdded) {
    auto* a = engine::GameObject::Create("r_001");
    auto* b = engine::GameObject::Create("b_house");
    SceneObjectSet set;
    EXPECT_TRUE(set.Add(a));
    EXPECT_TRUE(set.Add(b));
    EXPECT_FALSE(set.Add(a));
    EXPECT_FALSE(set.Add(nullptr));
    EXPECT_EQ(set.size(), 2u);
    EXPECT_EQ(set.Objects(), (std::vector<engine::GameObject*>{a, b}));
    EXPECT_TRUE(set.Remove(a));
    EXPECT_FALSE(set.Remove(a));
    EXPECT_FALSE(set.Contains(a));
    EXPECT_TRUE(set.Contains(b));
    EXPECT_EQ(set.size(), 1u);
}

TEST_F(SceneObjectSetTest, ResourcesOnlyWhenEveryNameBeginsWithR) {
    SceneObjectSet set;
    EXPECT_TRUE(set.AllNamesBeginWith('r'));
    set.Add(engine::GameObject::Create("r_001"));
    set.Add(engine::GameObject::Create("r_tree"));
    EXPECT_TRUE(set.AllNamesBeginWith('r'));
    set.Add(engine::GameObject::Create("m_stone"));
    EXPECT_FALSE(set.AllNamesBeginWith('r'));
}

TEST_F(SceneObjectSetTest, ADestroyedObjectStaysCountedUntilRemovedButIsNeverRead) {
    auto* gone = engine::GameObject::Create("r_001");
    SceneObjectSet set;
    set.Add(gone);
    engine::Object::Destroy(gone);
    Frames(1); // the end-of-frame flush frees it
    EXPECT_EQ(set.size(), 1u);
    EXPECT_TRUE(set.Objects().empty());
    // Its name cannot be read any more, so it no longer counts as a resource.
    EXPECT_FALSE(set.AllNamesBeginWith('r'));
    // Unsubscribing by the same handle still takes the entry out.
    EXPECT_TRUE(set.Remove(gone));
    EXPECT_TRUE(set.empty());
}

} // namespace
