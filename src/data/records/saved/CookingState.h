// One cooking pot of a building: energy points poured in, and the moment until which it is locked.
#pragma once

#include "engine/serial/RecordFields.h"

namespace game {

struct CookingState {
    int currentEnergy = 0;
    int timeStampRefresh = 0;

    bool operator==(const CookingState&) const = default;
    ENGINE_FIELDS(CookingState, currentEnergy, timeStampRefresh)
};

} // namespace game
