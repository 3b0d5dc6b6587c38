// The counters of every ad placement ("ads_data.dat"), merged with the placements of the player's segment.
#pragma once

#include "data/records/saved/AdsData.h"
#include "data/records/sheets/AdsSetting.h"
#include "engine/serial/RecordFields.h"

#include <string>
#include <vector>

namespace game {

struct AdsDataCollection {
    std::vector<AdsData> adsCollection;

    AdsDataCollection() = default;
    // One new counter per setting, in the settings' order.
    explicit AdsDataCollection(const std::vector<AdsSetting>& settings);

    // Takes the segment's placements when it lists more than are stored: counters of placements still listed
    // are kept (the last stored one of a name), new ones start at zero, placements no longer listed go. A
    // stored list at least as long stays as it is.
    void UpdateAdsCollection(const std::vector<AdsSetting>& settings);
    // The stored counter of the placement (the last of the name); none when it is not stored.
    AdsData* GetAdsDataByName(const std::string& adsName);

    bool operator==(const AdsDataCollection&) const = default;
    ENGINE_FIELDS(AdsDataCollection, adsCollection)
};

} // namespace game
