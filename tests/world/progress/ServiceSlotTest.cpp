// The slots a service above the world fills: who answers after each registration, unregistration and free.
#include "world/progress/ServiceSlot.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Two local objects take turns in one static slot, each registered with a shared_ptr token whose
// expiry, not the object's own destruction, marks the service as freed.
struct Face {
    virtual ~Face() = default;
};
using Slot = game::ServiceSlot<Face>;

TEST(ServiceSlotTest, TheLatestLiveRegistrationAnswersUntilItUnregistersOrIsFreed) {
    Face first, second;
    auto firstLife = std::make_shared<int>(1);
    auto secondLife = std::make_shared<int>(2);
    EXPECT_EQ(Slot::Instance(), nullptr) << "empty before any service registers";

    Slot::Register(&first, firstLife);
    EXPECT_EQ(Slot::Instance(), &first);
    Slot::Register(&second, secondLife);
    EXPECT_EQ(Slot::Instance(), &second) << "a newer service replaces an older one";
    Slot::Unregister(&first);
    EXPECT_EQ(Slot::Instance(), &second) << "the replaced one going leaves the newer";
    Slot::Unregister(&second);
    EXPECT_EQ(Slot::Instance(), nullptr);

    Slot::Register(&first, firstLife);
    // Drops the token's last owner while `first` itself still exists: a slot that kept its own
    // shared_ptr copy would go on answering &first.
    firstLife.reset();
    EXPECT_EQ(Slot::Instance(), nullptr) << "a freed service reads as none even without unregistering";
    // Covers the late call too: unregistering once the token has already expired.
    Slot::Unregister(&first);
}

} // namespace
