// The remote "rate_configs" settings: whether to ask for a rating, and after which quests.
#pragma once

#include "engine/serial/RecordFields.h"

#include <string>
#include <vector>

namespace game {

struct RateConfig {
    bool shouldShowGoodRate = false;
    std::vector<std::string> quest_id;

    ENGINE_FIELDS(RateConfig, shouldShowGoodRate, quest_id)
};

} // namespace game
