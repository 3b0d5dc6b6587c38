// The game-services bridge: analytics forwarding with what the game knows (level, segment).
#include "platform/VornController.h"

#include "data/accessors/player/DataWrapperInfo.h"
#include "data/records/saved/GameData.h"
#include "gameservices/analytics/VornAnalytics.h"
#include "platform/PlayerSegment.h"

namespace game {

// Turns the game's calls into analytics events, adding the player level and segment where the
// caller does not pass them. PlayerLevel and UserType supply those two values, each with a
// fallback, so an event can be built before the saved data or the segment object exists. Levels,
// tasks, ads and resources go to their own VornAnalytics functions, with levels as decimal text;
// the other calls build a named event from key and value pairs for LogEvent. No state is kept
// between calls: level and segment are read afresh each time.
int32_t VornController::PlayerLevel() {
    return DataWrapperInfo::Instance() ? DataWrapperInfo::Level() : GameData{}.level;
}

// The classifier is looked up on each call, so a changed segment shows in the next event. A
// classify level of 2 gives "2"; a missing classifier gives "0", the same text as a real level of
// 0.
std::string VornController::UserType() {
    const PlayerSegment* classifier = PlayerSegment::Slot().Get();
    return std::to_string(classifier ? classifier->GetPlayerClassifyLevel() : 0);
}

namespace {
// Serves the calls below that take no level from their caller; level 12 becomes "12".
std::string Level() {
    return std::to_string(VornController::PlayerLevel());
}
} // namespace

// Reports a start for whatever level PlayerLevel returns at this moment, so a caller that raises
// the level must do so first if the new one is to be reported.
void VornController::TrackLevel() {
    Vorn::VornAnalytics::LevelLog(Level(), Vorn::LevelTrackingStatus::start, "", UserType(), "");
}

// The player level goes in twice, as the first and the last argument.
void VornController::TrackTask(const std::string& taskName, Vorn::TaskQuestStatus status) {
    Vorn::VornAnalytics::TaskQuestLog(Level(), taskName, 0, status, "", UserType(), Level());
}

// Level and user type are the caller's here and in the two AdsLog calls below; PlayerLevel and
// UserType are not consulted.
void VornController::AdImpressionLog(int32_t targetLevel, const std::string& adPlatform,
                                     const std::string& adSource, const std::string& adType, double value,
                                     const std::string& group, const std::string& userType) {
    Vorn::VornAnalytics::AdImpressionLog(std::to_string(targetLevel), adPlatform, adSource, adType, value,
                                         group, userType, "");
}

void VornController::AdsLogReward(int32_t targetLevel, const std::string& adWhere, const std::string& group,
                                  const std::string& userType) {
    Vorn::VornAnalytics::AdsLog(std::to_string(targetLevel), Vorn::AdType::videoReward, adWhere, group,
                                userType, Vorn::AdActionType::view, "");
}

// Differs from the reward call only in the ad type; both report the view action.
void VornController::AdsLogInterstitial(int32_t targetLevel, const std::string& adWhere,
                                        const std::string& group, const std::string& userType) {
    Vorn::VornAnalytics::AdsLog(std::to_string(targetLevel), Vorn::AdType::interstitial, adWhere, group,
                                userType, Vorn::AdActionType::view, "");
}

// The amount is passed on without a sign change, since the flow type alone tells spending from
// earning: 50 spent goes out as spend with 50, not -50. The level is the caller's, but the segment
// is read here.
void VornController::LogResourceSpend(int32_t targetLevel, const std::string& currency,
                                      const std::string& sourceDetail, int32_t amount) {
    Vorn::VornAnalytics::ResourceLog(std::to_string(targetLevel), Vorn::FlowType::spend, currency, "",
                                     sourceDetail, amount, "", UserType(), "");
}

// The caller's subGroup fills the argument that a spend leaves empty.
void VornController::LogResourceEarn(int32_t targetLevel, const std::string& currency,
                                     const std::string& sourceDetail, int32_t amount,
                                     const std::string& subGroup) {
    Vorn::VornAnalytics::ResourceLog(std::to_string(targetLevel), Vorn::FlowType::earn, currency, "",
                                     sourceDetail, amount, subGroup, UserType(), "");
}

void VornController::LogAdViewed(const std::string& source) {
    Vorn::VornAnalytics::LogEvent(
        "ad_viewed", {{"adsName", source}, {"userType", UserType()}, {"rechargePoint", Level()}});
}

void VornController::LogIAPProgress(const std::string& orderId, const std::string& productName,
                                    int64_t status) {
    Vorn::VornAnalytics::LogEvent("iap_progress",
                                  {{"orderId", orderId}, {"productName", productName}, {"status", status}});
}

namespace {
// Shared by the gem and energy events so that their keys stay the same. Map 7 gives the pName
// "map_7", and the source goes under pValue.
void MapCurrencyEvent(const char* name, int32_t mapId, const std::string& source, int64_t value) {
    Vorn::VornAnalytics::LogEvent(
        name, {{"pName", "map_" + std::to_string(mapId)}, {"pValue", source}, {"amount", value}});
}
} // namespace

void VornController::LogSpendGem(int32_t mapId, const std::string& source, int64_t value) {
    MapCurrencyEvent("spend_gem", mapId, source, value);
}
void VornController::LogEarnGem(int32_t mapId, const std::string& source, int64_t value) {
    MapCurrencyEvent("earn_gem", mapId, source, value);
}
void VornController::LogSpendEnergy(int32_t mapId, const std::string& source, int64_t value) {
    MapCurrencyEvent("spend_energy", mapId, source, value);
}
void VornController::LogEarnEnergy(int32_t mapId, const std::string& source, int64_t value) {
    MapCurrencyEvent("earn_energy", mapId, source, value);
}

// Coins are not tied to a map, so pName is the fixed word "source" where the gem and energy events
// carry the map.
void VornController::LogSpendCoin(const std::string& source, int64_t value) {
    Vorn::VornAnalytics::LogEvent("spend_coin", {{"pName", "source"}, {"pValue", source}, {"amount", value}});
}

void VornController::LogCustomEvent(const std::string&, const std::string& source, int64_t value) {
    Vorn::VornAnalytics::LogEvent("test_event", {{"pName", "source"}, {"pValue", source}, {"amount", value}});
}

} // namespace game
