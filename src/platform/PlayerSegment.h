// The player segment the game-services reports carry as the user type. The segment classifier registers
// itself once it has started, for as long as its container lives; without it the segment reads 0.
#pragma once

#include "core/utils/SeamSlot.h"

namespace game {

class PlayerSegment {
public:
    virtual ~PlayerSegment() = default;
    virtual int GetPlayerClassifyLevel() const = 0;

    static SeamSlot<const PlayerSegment>& Slot() { return slot_; }

private:
    // Constant-initialised, so it outlives every object that may withdraw from it at exit.
    static constinit inline SeamSlot<const PlayerSegment> slot_{};
};

} // namespace game
