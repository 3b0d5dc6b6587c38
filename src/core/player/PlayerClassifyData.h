// The segment table read from "player_classify_data": the level limits for non-payers, the spend limits for
// payers, and per segment the advertisement settings and the interstitial conditions.
#pragma once

#include "data/records/sheets/AdsFullCondition.h"
#include "data/records/sheets/AdsSettings.h"
#include "engine/serial/RecordFields.h"

#include <cstdint>
#include <vector>

namespace game {

struct PlayerClassifyData {
    static constexpr int SEGMENT_COUNT = 7;

    std::vector<int32_t> levelThresholds{5, 10};
    std::vector<int32_t> moneyThresholds{5, 20, 50};
    std::vector<AdsSettings> adsSettingsCollection;  // one per segment 0..6
    std::vector<AdsFullCondition> adsFullConditions; // one per segment 0..6
    ENGINE_FIELDS(PlayerClassifyData, levelThresholds, moneyThresholds, adsSettingsCollection,
                  adsFullConditions)
};

} // namespace game
