// The piggy bank of the player: goal, amount saved, tutorial shown, when it filled and was hidden.
#pragma once

#include "engine/serial/RecordFields.h"

namespace game {

struct PiggyBankState {
    int target = 0;
    int progress = 0;
    bool hasShowTut = false;
    int fullTimeStamp = 0;
    int hideTimeStamp = 0;

    bool operator==(const PiggyBankState&) const = default;
    ENGINE_FIELDS(PiggyBankState, target, progress, hasShowTut, fullTimeStamp, hideTimeStamp)
};

} // namespace game
