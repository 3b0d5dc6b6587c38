// A cave level row of "ConfigCaveLevels": cave experience that completes it and its rewards.
#pragma once

#include "data/records/saved/CountObject.h"
#include "engine/serial/RecordFields.h"

#include <vector>

namespace game {

struct LevelCaveData {
    int level = 0;
    int expNeed = 0;
    std::vector<CountObject> rewards;

    bool operator==(const LevelCaveData&) const = default;
    ENGINE_FIELDS(LevelCaveData, level, expNeed, rewards)
};

} // namespace game
