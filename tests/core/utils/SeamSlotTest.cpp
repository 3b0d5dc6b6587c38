// One registered implementation per slot: newer replaces older, only the registrant withdraws, and one
// whose lifetime ended reads as none.
#include "core/utils/SeamSlot.h"

#include <gtest/gtest.h>

#include <memory>

using namespace game;

namespace {

struct Service {
    virtual ~Service() = default;
};

TEST(SeamSlotTest, ARegistrantThatIsGoneReadsAsNoneAndOnlyTheRegisteredOneWithdraws) {
    SeamSlot<Service> slot;
    Service first, second;
    auto alive = std::make_shared<int>(0);
    slot.Register(&first, alive);
    EXPECT_EQ(slot.Get(), &first);
    slot.Register(&second);
    slot.Withdraw(&first);
    EXPECT_EQ(slot.Get(), &second) << "an older registrant does not withdraw a newer one";
    slot.Withdraw(&second);
    EXPECT_EQ(slot.Get(), nullptr);
    slot.Register(&first, alive);
    alive.reset();
    EXPECT_EQ(slot.Get(), nullptr) << "its lifetime ended";
}

} // namespace
