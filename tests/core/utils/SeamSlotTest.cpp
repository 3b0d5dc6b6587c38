// One registered implementation per slot: newer replaces older, only the registrant withdraws, and one
// tied to a scene object reads as none once the object is destroyed.
#include "core/utils/SeamSlot.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

using namespace game;

namespace {

struct Service {
    virtual ~Service() = default;
};

class SeamSlotTest : public testsupport::EngineFixture {};

TEST_F(SeamSlotTest, ARegistrantThatIsGoneReadsAsNoneAndOnlyTheRegisteredOneWithdraws) {
    SeamSlot<Service> slot;
    Service first, second;
    auto* owner = engine::GameObject::Create("Owner");
    slot.Register(&first, owner);
    EXPECT_EQ(slot.Get(), &first);
    slot.Register(&second);
    slot.Withdraw(&first);
    EXPECT_EQ(slot.Get(), &second) << "an older registrant does not withdraw a newer one";
    slot.Withdraw(&second);
    EXPECT_EQ(slot.Get(), nullptr);
    slot.Register(&first, owner);
    engine::Object::Destroy(owner);
    Frames();
    EXPECT_EQ(slot.Get(), nullptr) << "its object was destroyed";
}

} // namespace
