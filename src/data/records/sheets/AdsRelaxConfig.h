// The remote "ads_relax" settings of a player segment: from which level, and the rewards.
#pragma once

#include "data/records/saved/CountObject.h"
#include "engine/serial/RecordFields.h"

#include <vector>

namespace game {

struct AdsRelaxConfig {
    int level = 0;
    std::vector<CountObject> config;

    ENGINE_FIELDS(AdsRelaxConfig, level, config)
};

} // namespace game
