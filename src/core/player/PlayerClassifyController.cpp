// The player segment and its advertisement settings.
#include "core/player/PlayerClassifyController.h"

#include "core/container/ManagerContainer.h"
#include "core/player/SegmentAdsCounters.h"

#include "data/accessors/offers/DataWrapperIAP.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "engine/base/Log.h"
#include "engine/serial/JsonRecord.h"
#include "platform/FirebaseServiceController.h"

#include <string>

namespace game {

namespace {
// A limit the table does not give reads as its default, so a short list cannot be read past its end.
int32_t Limit(const std::vector<int32_t>& limits, std::size_t index, int32_t fallback) {
    // Sorts the player into a segment from spend and level and hands out that segment's
    // advertisement rows. Initialize registers the manager, reads the table and gives the
    // advertisement counters a callback; later calls work the segment out afresh, so a purchase or
    // a new level takes effect without a reload. The limits fall back to defaults one by one,
    // whereas a missing row is logged and gives an empty record.
    return index < limits.size() ? limits[index] : fallback;
}

// The result points into the table's own vector, so it must not be kept across a new assignment of
// playerClassifyData. A negative segment is refused before the cast to an unsigned index.
template <class Row> const Row* RowOf(const std::vector<Row>& rows, int segment, const char* what) {
    if (segment >= 0 && static_cast<std::size_t>(segment) < rows.size())
        return &rows[static_cast<std::size_t>(segment)];
    engine::Log::Error(std::string("player_classify_data has no ") + what + " for segment " +
                       std::to_string(segment));
    return nullptr;
}
} // namespace

PlayerClassifyController::~PlayerClassifyController() {
    PlayerSegment::Slot().Withdraw(this);
}

void PlayerClassifyController::Initialize() {
    if (ManagerContainer* container = ManagerContainer::Instance())
        PlayerSegment::Slot().Register(this, container);
    const std::string text = FirebaseServiceController::GetPlayerClassifyData();
    std::string error;
    if (auto parsed = engine::JsonRecord::FromJson<PlayerClassifyData>(text, &error)) {
        playerClassifyData = std::move(*parsed);
    } else {
        engine::Log::Error("player_classify_data does not read: " + error);
        // The default table keeps the built-in limits but has no rows, so classification still
        // works while the settings come back empty.
        playerClassifyData = PlayerClassifyData{};
    }
    // A short table is reported but kept: segments that do have a row go on using it.
    if (playerClassifyData.adsSettingsCollection.size() < PlayerClassifyData::SEGMENT_COUNT ||
        playerClassifyData.adsFullConditions.size() < PlayerClassifyData::SEGMENT_COUNT) {
        engine::Log::Error(
            "player_classify_data: the advertisement tables need a row for each of the 7 segments");
    }
    // The advertisement controller must have registered before this point; otherwise the counters
    // are not loaded here.
    SegmentAdsCounters* ads = SegmentAdsCounters::Slot().Get();
    if (ads == nullptr) {
        engine::Log::Error("PlayerClassifyController: no advertisement controller to load the counters");
        return;
    }
    // The counters follow the segment at the time they are asked; once this manager is gone they see none.
    std::weak_ptr<char> alive = alive_;
    // The callback holds a bare this, so the expired test has to come before the call. The weak
    // pointer does not prolong the manager's life.
    ads->LoadSegmentCounters(
        [alive, this]() -> const AdsSettings* { return alive.expired() ? nullptr : CurrentAdsSettings(); });
}

// Tests run from the highest limit down, so the limits must ascend for each step to be reachable.
// With the default limits, a spend of 20 fails > 50 and > 20 but passes > 5, giving 4.
int PlayerClassifyController::Classify(const PlayerClassifyData& data, float spend, int level) {
    const auto& money = data.moneyThresholds;
    const auto& levels = data.levelThresholds;
    if (spend > static_cast<float>(Limit(money, 2, 50))) return 6;
    if (spend > static_cast<float>(Limit(money, 1, 20))) return 5;
    if (spend > static_cast<float>(Limit(money, 0, 5))) return 4;
    // A payer leaves here at the latest, so level counts only without spend. With the defaults,
    // level 10 is not above 10 but is above 5, giving 1.
    if (spend > 0) return 3;
    if (level > Limit(levels, 1, 10)) return 2;
    if (level > Limit(levels, 0, 5)) return 1;
    return 0;
}

int PlayerClassifyController::GetPlayerClassifyLevel() const {
    return Classify(playerClassifyData, DataWrapperIAP::GetTotalIAPBought(), DataWrapperInfo::Level());
}

const AdsSettings* PlayerClassifyController::CurrentAdsSettings() const {
    return RowOf(playerClassifyData.adsSettingsCollection, GetPlayerClassifyLevel(),
                 "advertisement settings");
}

// Returns a copy, which stays valid if the table is replaced.
AdsSettings PlayerClassifyController::GetAdsSettings() const {
    const AdsSettings* row = CurrentAdsSettings();
    return row ? *row : AdsSettings{};
}

AdsFullCondition PlayerClassifyController::GetAdsFullCondition() const {
    const AdsFullCondition* row =
        RowOf(playerClassifyData.adsFullConditions, GetPlayerClassifyLevel(), "interstitial condition");
    return row ? *row : AdsFullCondition{};
}

} // namespace game
