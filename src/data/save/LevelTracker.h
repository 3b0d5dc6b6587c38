// The player-level report of the game services, which the saved data sends at a level-up and once a day.
// The game-services bridge registers itself while it lives; before it exists nothing is sent.
#pragma once

#include "core/utils/SeamSlot.h"

namespace game {

class LevelTracker {
public:
    virtual ~LevelTracker() = default;
    virtual void TrackLevel() = 0;

    static SeamSlot<LevelTracker>& Slot() { return slot_; }

private:
    // Constant-initialised, so it outlives every object that may withdraw from it at exit.
    static constinit inline SeamSlot<LevelTracker> slot_{};
};

} // namespace game
