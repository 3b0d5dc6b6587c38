// The attribution milestones the saved data reaches: a level-up reports the level started. The
// attribution bridge registers itself while it lives; before it exists nothing is sent.
#pragma once

#include "core/utils/SeamSlot.h"

namespace game {

class AttributionMilestones {
public:
    virtual ~AttributionMilestones() = default;
    virtual void UserStartLevel() = 0;

    static SeamSlot<AttributionMilestones>& Slot() { return slot_; }

private:
    // Constant-initialised, so it outlives every object that may withdraw from it at exit.
    static constinit inline SeamSlot<AttributionMilestones> slot_{};
};

} // namespace game
