// The daily-reward settings ("daily_reward", else "Config/ConfigDailyReward").
#pragma once

#include "data/records/saved/CountObject.h"
#include "engine/serial/RecordFields.h"

#include <string>
#include <vector>

namespace game {

struct DailyRewardConfig {
    std::string questID;
    int activeTime = 0;
    std::vector<CountObject> config;

    ENGINE_FIELDS(DailyRewardConfig, questID, activeTime, config)
};

} // namespace game
