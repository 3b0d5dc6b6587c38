// Analytics events of the cloud suite and their guards.
#include "platform/FirebaseServiceController.h"

#include "BuildSettings.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/save/PlayerPrefController.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/services/CloudAnalytics.h"
#include "platform/AdjustController.h"
#include "platform/VornController.h"

#include <iterator>

namespace game {

namespace {
using Params = std::vector<std::pair<std::string, engine::AnalyticsValue>>;

// Adds no guard of its own. A caller that skips Blocked therefore reports from tester devices too.
// The parameter list is taken by value so that it can be moved on into LogEvent.
void Send(const std::string& name, Params params) {
    engine::CloudAnalytics::Current().LogEvent(name, std::move(params));
}
// isTester gets its value in OnClientConfig, late in the start-up chain. Events sent before that
// are judged by the flag's earlier value, not by the tester list.
bool Blocked() {
    return FirebaseServiceController::isTester;
}
// Pass the value without which the event says nothing. An empty one drops the event, just as a
// tester device does. Parameters not passed here go out even when they are empty.
bool Blocked(const std::string& required) {
    return FirebaseServiceController::isTester || required.empty();
}
// Gives the marker a fixed 64-bit type, the same type as the quantities and values sent elsewhere,
// where a bare 1 would be an int.
int64_t One() {
    return 1;
}
} // namespace

void FirebaseServiceController::LogAdsClick(const std::string& source) {
    if (Blocked(source)) return;
    Send("track_ads_click", {{"source", source}, {"adclick", One()}});
}

void FirebaseServiceController::LogAdsShow(const std::string& source) {
    if (Blocked(source)) return;
    // Shares its event name with LogAdsView. The parameter key tells them apart: "adshow" when the
    // ad is shown, "adviewed" when it has been watched. Renaming a key would merge or lose one of
    // the two counts.
    Send("track_ads_reward", {{"source", source}, {"adshow", One()}});
}

void FirebaseServiceController::LogAdsView(const std::string& source) {
    if (Blocked(source)) return;
    Send("track_ads_reward", {{"source", source}, {"adviewed", One()}});
    // Reached only when the guard let the event through, so a tester's reward or an empty source
    // stays out of the bridge's report as well. The event above is sent even if there is no
    // bridge.
    if (VornController* bridge = VornController::Instance())
        bridge->AdsLogReward(VornController::PlayerLevel(), source, "", VornController::UserType());
}

void FirebaseServiceController::LogAdsFullShow(const std::string& source) {
    if (Blocked(source)) return;
    Send("track_ads_full", {{"source", source}});
    // Sits outside the bridge test, so the attribution count goes up whether or not the bridge
    // exists.
    AdjustController::LogShowAdFull();
    if (VornController* bridge = VornController::Instance())
        bridge->AdsLogInterstitial(VornController::PlayerLevel(), source, "", VornController::UserType());
}

void FirebaseServiceController::LogFirstAdsFull(const std::string& value) {
    Send("track_first_adfull", {{"source", value}});
}

void FirebaseServiceController::LogRemoveAdsFull(const std::string& value, bool first_show) {
    if (Blocked()) return;
    // The preference stays 0 until the first action other than showing the popup. Starting from 0,
    // "show_popup" sends "first_show_popup" and leaves 0. A following "buy" sends "first_buy" and
    // stores 1. From then on values go out without the prefix, and only if first_show is true.
    if (engine::PlayerPrefs::GetInt("log_remove_show_first", 0) == 0) {
        Send("track_remove_adsfull", {{"source", "first_" + value}});
        // Showing the popup must not end the first phase, or the player's first real answer to it
        // would lose its "first_" prefix.
        if (value != "show_popup") engine::PlayerPrefs::SetInt("log_remove_show_first", 1);
        return;
    }
    // In the later phase the caller decides: with first_show false nothing is sent. In the first
    // phase that argument is not looked at.
    if (first_show) Send("track_remove_adsfull", {{"source", value}});
}

void FirebaseServiceController::LogAdRemoveAdFull(const std::string& value) {
    Send("ad_removeadfull_viewed", {{"level_name", value}});
}

void FirebaseServiceController::LogTradeBoat(const std::string& source) {
    if (Blocked(source)) return;
    Send("track_trade_boat", {{"source", source}});
}

void FirebaseServiceController::LogDailyQuest(const std::string& id) {
    if (Blocked(id)) return;
    Send("daily_quest", {{"item_name", id}});
}

void FirebaseServiceController::LogBomb(const std::string& id, const std::string& source) {
    // Both halves are tested because they are joined into one name. Source "shop" and id "3" give
    // "shop_3", while an empty half would leave "_3" or "shop_".
    if (Blocked(source) || id.empty()) return;
    Send("track_boom", {{"item_name", source + "_" + id}});
}

void FirebaseServiceController::LogAdsRelax(int index, int level, int typeUser) {
    if (Blocked()) return;
    // All three numbers are sent as text, so index 2 at level 15 arrives as "2" and "15".
    Send("track_relax_corner", {{"item_name", std::to_string(index)},
                                {"level_name", std::to_string(level)},
                                {"type_of_user", std::to_string(typeUser)}});
}

void FirebaseServiceController::LogPushLocalClick(const std::string& source) {
    if (Blocked()) return;
    Send("push_local_click", {{"source", source}});
}

void FirebaseServiceController::LogDailyReward(int index) {
    if (Blocked()) return;
    Send("track_daily_reward", {{"source", std::to_string(index)}});
}

void FirebaseServiceController::LogOpenChest(const std::string& Id, const std::string& itemId,
                                             int64_t quantity, const std::string& level,
                                             const std::string& zoneMap) {
    // Tests the tester flag alone, so an empty item, level or zone does not stop the event. The
    // quantity stays a number, unlike the other four values.
    if (Blocked()) return;
    Send("track_open_chest", {{"source", Id},
                              {"item_name", itemId},
                              {"longvalue", quantity},
                              {"level_name", level},
                              {"zone_id", zoneMap}});
}

void FirebaseServiceController::LogPiggyBank(const std::string& level) {
    if (Blocked()) return;
    Send("piggybank_full_firsttime", {{"level_name", level}});
}

void FirebaseServiceController::TrackBuyPiggyBank(int level) {
    if (Blocked()) return;
    Send("track_buy_piggybank_success", {{"level_name", std::to_string(level)}});
}

void FirebaseServiceController::LogQuest(const std::string& id, bool isStart) {
    if (Blocked(id)) return;
    // The level is read at the moment of the call. The flag picks the key and not the value: for
    // id "q7", true sends questStart = 1 and false sends questDone = 1, both under the same event
    // name.
    Send("track_quest", {{"level_name", static_cast<int64_t>(DataWrapperInfo::Level())},
                         {"quest_name", id},
                         {isStart ? "questStart" : "questDone", One()}});
}

void FirebaseServiceController::LogFirstIAP(const std::string& source, int level) {
    if (Blocked(source)) return;
    Send("first_inapp", {{"level_name", std::to_string(level)}, {"source", source}});
}

void FirebaseServiceController::LogIAP(const std::string& source, double price) {
    if (Blocked(source)) return;
    // The demand is read from the saved preferences during the call, so a caller that changes it
    // for this purchase has to do so first if the event is to show the new value.
    Send("in_app_purchase_custom",
         {{"source", source}, {"demand", PlayerPrefController::DemandIAP()}, {"decimalvalue", price}});
}

void FirebaseServiceController::LogTutorial(const std::string& tutStep) {
    if (Blocked(tutStep)) return;
    Send("fire_tutorial", {{"source", tutStep}});
}

void FirebaseServiceController::LogRandom(const std::string& source, const std::string& error) {
    // Tester errors are kept but sorted under their own event name, so the flag chooses the name
    // here where other events use it to stay silent.
    Send(isTester ? "random_error_dev" : "random_error_prod", {{"source", source}, {"message", error}});
}

void FirebaseServiceController::LogSignIn(const std::string& source) {
    if (Blocked(source)) return;
    Send("save_progress", {{"source", source}});
}

void FirebaseServiceController::LogDeleteAccount(const std::string& action) {
    if (Blocked(action)) return;
    Send("delete_account_data", {{"source", action}});
}

void FirebaseServiceController::LogSupply(const std::string& action) {
    if (Blocked(action)) return;
    Send("monetize_gem_supplypack", {{"source", action}});
}

void FirebaseServiceController::LogSaleGem(const std::string& source, const std::string& action) {
    // The guard looks at the action, the value that tells these events apart. An empty source is
    // still sent.
    if (Blocked(action)) return;
    Send("monetize_gem_salepopup_active", {{"source", source}, {"action", action}});
}

void FirebaseServiceController::LogSaleGemBuySuccess(const std::string& source, const std::string& packid) {
    if (Blocked(packid)) return;
    Send("monetize_gem_salepopup_buysuccess", {{"source", source}, {"packid", packid}});
}

void FirebaseServiceController::LogSaleEnergy(const std::string& source, const std::string& action) {
    if (Blocked(action)) return;
    Send("monetize_energy_salepopup_active", {{"source", source}, {"action", action}});
}

void FirebaseServiceController::LogFlashSale(const std::string& action) {
    if (Blocked(action)) return;
    Send("monetize_energy_flashsale", {{"action", action}});
}

void FirebaseServiceController::TrackPirateWheel(const std::string& action) {
    if (Blocked()) return;
    Send("track_pirate_wheel", {{"action", action}});
}

void FirebaseServiceController::TrackLoginVorn(int responseCode, const std::string& detail) {
    // Code and detail share one value: 401 with "expired" becomes "401_expired". With an empty
    // detail the underscore remains, as in "200_".
    Send("track_vorn_api_login", {{"source", std::to_string(responseCode) + "_" + detail}});
}

void FirebaseServiceController::LogAssetBundle(const std::string& source, const std::string& state,
                                               const std::string& bundleName) {
    if (Blocked(source)) return;
    Send("track_download", {{"source", source}, {"action", state}, {"item_name", bundleName}});
}

void FirebaseServiceController::LogValueEvent(const std::string& name, int64_t value) {
    // The caller builds the whole event name. GameUtils does so for gems and energy, with the map
    // id at the end of the name.
    Send(name, {{"value", value}});
}

void FirebaseServiceController::LogEvent(const std::string& name, const std::string& parameter,
                                         int64_t value) {
    // Name and parameter key both come from the caller. Neither is tested for being empty, as the
    // guard covers tester devices alone.
    if (Blocked()) return;
    Send(name, {{parameter, value}});
}

void FirebaseServiceController::SaveErrorData(const std::string&) {}

std::string FirebaseServiceController::GetEventToken(EventAdjust eventAdjust) {
    const auto index = static_cast<int32_t>(eventAdjust);
    // The enum value is used directly as the table index, so the order of EVENT_TOKENS must follow
    // EventAdjust. With a table of 4 entries, 0 to 3 pass, while -1 and 4 are logged and give an
    // empty string. Casting the size keeps the comparison signed.
    if (index < 0 || index >= static_cast<int32_t>(std::size(buildsettings::EVENT_TOKENS))) {
        engine::Log::Error("GetEventToken: no attribution event " + std::to_string(index));
        return {};
    }
    return buildsettings::EVENT_TOKENS[index];
}

} // namespace game
