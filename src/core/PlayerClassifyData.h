// The segment table read from "player_classify_data": the level limits for non-payers and the spend limits
// for payers.
#pragma once

#include "engine/RecordFields.h"

#include <cstdint>
#include <vector>

namespace game {

struct PlayerClassifyData {
    std::vector<int32_t> levelThresholds{5, 10};
    std::vector<int32_t> moneyThresholds{5, 20, 50};
    ENGINE_FIELDS(PlayerClassifyData, levelThresholds, moneyThresholds)
};

} // namespace game
