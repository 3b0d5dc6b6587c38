// A player level row of "ConfigLevels": experience that completes it and the farm plots it allows.
#pragma once

#include "engine/serial/RecordFields.h"

namespace game {

struct LevelData {
    int level = 0;
    int expNeed = 0;
    int maxFarm = 0;

    bool operator==(const LevelData&) const = default;
    ENGINE_FIELDS(LevelData, level, expNeed, maxFarm)
};

} // namespace game
