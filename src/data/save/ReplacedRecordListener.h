// Told when a cloud copy has replaced the saved state and every accessor holds the new record: the ranking
// events let go of the old record's events and take up the new one's. The ranking-event manager registers
// itself while its container lives.
#pragma once

#include "core/utils/SeamSlot.h"

namespace game {

class ReplacedRecordListener {
public:
    virtual ~ReplacedRecordListener() = default;
    virtual void OnRecordReplaced() = 0;

    static SeamSlot<ReplacedRecordListener>& Slot() { return slot_; }

private:
    // Constant-initialised, so it outlives every object that may withdraw from it at exit.
    static constinit inline SeamSlot<ReplacedRecordListener> slot_{};
};

} // namespace game
