// The wheel of fortune of an island: day-reset moment, spins toward the milestones, today's free and ad
// spins.
#pragma once

#include "engine/serial/RecordFields.h"

namespace game {

struct WheelState {
    int resetTimeStamp = 0;
    int progress = 0;
    bool freeSpinToday = true;
    int adsSpinToday = 0;

    bool operator==(const WheelState&) const = default;
    ENGINE_FIELDS(WheelState, resetTimeStamp, progress, freeSpinToday, adsSpinToday)
};

} // namespace game
