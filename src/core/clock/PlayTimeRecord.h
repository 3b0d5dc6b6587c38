// Where the game clock counts the minutes played: the saved player information registers itself while it is
// the live accessor; before that the minutes are not counted.
#pragma once

#include "core/utils/SeamSlot.h"

namespace game {

class PlayTimeRecord {
public:
    virtual ~PlayTimeRecord() = default;
    virtual void AddPlayMinute() = 0;

    static SeamSlot<PlayTimeRecord>& Slot() { return slot_; }

private:
    // Constant-initialised, so it outlives every object that may withdraw from it at exit.
    static constinit inline SeamSlot<PlayTimeRecord> slot_{};
};

} // namespace game
