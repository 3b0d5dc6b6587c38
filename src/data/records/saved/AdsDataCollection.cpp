// The ad counters and their merge with the segment's placements.
#include "data/records/saved/AdsDataCollection.h"

namespace game {

// Builds one zeroed counter per placement and, when the segment's list has grown, carries the
// stored counters over into a fresh list that replaces the old one.
AdsDataCollection::AdsDataCollection(const std::vector<AdsSetting>& settings) {
    adsCollection.reserve(settings.size());
    for (const AdsSetting& setting : settings)
        adsCollection.emplace_back(setting.adsName);
}

void AdsDataCollection::UpdateAdsCollection(const std::vector<AdsSetting>& settings) {
    AdsDataCollection fresh(settings);
    // Only the sizes are compared: with 3 stored and 3 listed under other names nothing changes,
    // while 4 listed start the merge.
    if (adsCollection.size() >= fresh.adsCollection.size()) return;
    for (AdsData& entry : fresh.adsCollection) {
        if (const AdsData* stored = GetAdsDataByName(entry.adsName)) entry = *stored;
    }
    adsCollection = std::move(fresh.adsCollection);
}

AdsData* AdsDataCollection::GetAdsDataByName(const std::string& adsName) {
    // Scanning from the back makes the last duplicate win.
    for (auto it = adsCollection.rbegin(); it != adsCollection.rend(); ++it) {
        if (it->adsName == adsName) return &*it;
    }
    return nullptr;
}

} // namespace game
