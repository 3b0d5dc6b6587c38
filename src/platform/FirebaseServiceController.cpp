// Remote-configuration getters: each reads its key and falls back to what ships with the game.
#include "platform/FirebaseServiceController.h"

#include "core/json/JsonHelper.h"
#include "engine/io/Resources.h"
#include "engine/serial/JsonRecord.h"
#include "engine/services/CloudRemoteConfig.h"
#include "platform/VornController.h"

namespace game {

// Answers configuration questions from the remote value when one may be used, and otherwise from
// shipped resources or built-in defaults. Registration clears the flags, isTester included because
// it is static and outlives an instance, then fills three service slots and starts the chain;
// destruction withdraws from the same slots. UsableRemoteValue is the common gate and answers none
// until hasCompleteInitFirebase is set. Getters of raw text pass a usable remote value on
// unparsed, while RemoteRecord and GetVersion turn to the shipped copy when the remote one does
// not read.
void FirebaseServiceController::OnRegistration() {
    isTestMode = false;
    isTester = false;
    hasCompleteInitFirebase = false;
    RemoteSheetSource::Slot().Register(this, this);
    CloudSave::Slot().Register(this, this);
    RemoteVersionSettings::Slot().Register(this, this);
    StartChain();
}

void FirebaseServiceController::OnDestroy() {
    StopChain();
    RemoteSheetSource::Slot().Withdraw(this);
    CloudSave::Slot().Withdraw(this);
    RemoteVersionSettings::Slot().Withdraw(this);
    SceneService<FirebaseServiceController>::OnDestroy();
}

std::optional<std::string> FirebaseServiceController::RemoteText(const std::string& key) const {
    return UsableRemoteValue(key);
}

namespace {
// Remote values may be used: a live facade, test mode off and the services ready.
bool RemoteUsable() {
    const FirebaseServiceController* self = FirebaseServiceController::Instance();
    return self != nullptr && !self->isTestMode && self->hasCompleteInitFirebase;
}
} // namespace

std::optional<std::string> FirebaseServiceController::UsableRemoteValue(const std::string& key) {
    if (!RemoteUsable()) return std::nullopt;
    auto value = engine::CloudRemoteConfig::Current().GetValue(key);
    // An empty value counts as absent, so blanking a key remotely brings back the shipped default
    // instead of an empty text.
    if (!value || value->empty()) return std::nullopt;
    return value;
}

bool FirebaseServiceController::IsJsonArray(const std::string& text) {
    return SheetTexts::IsJsonArray(text);
}

std::optional<std::string> FirebaseServiceController::ShippedText(const std::string& name) {
    return SheetTexts::ShippedText(name);
}

namespace {
// Unlike ShippedText, a missing resource becomes an empty string here, so callers that parse the
// result meet it as a text that does not read.
std::string RequiredText(const std::string& name) {
    auto text = engine::Resources::LoadText(name);
    if (!text) {
        engine::Log::Error("shipped resource " + name + " is missing");
        return {};
    }
    return *text;
}
} // namespace

std::optional<std::string> FirebaseServiceController::GetSideQuestData(int mapId) {
    return SheetTexts::GetSideQuestData(mapId);
}

std::optional<std::string> FirebaseServiceController::GetPiggyBankData() {
    if (auto remote = UsableRemoteValue("piggy_bank")) return remote;
    return ShippedText("piggy_bank");
}

std::string FirebaseServiceController::GetRemoteQuestData() {
    return SheetTexts::GetRemoteQuestData();
}

std::string FirebaseServiceController::GetRemoteMapConfig(int mapId) {
    return SheetTexts::GetRemoteMapConfig(mapId);
}

std::optional<std::string> FirebaseServiceController::GetIAPConfigData() {
    return ShippedText("iap_packs");
}

std::string FirebaseServiceController::GetPlayerClassifyData() {
    if (auto remote = UsableRemoteValue("player_classify_data")) return *remote;
    return RequiredText("player_classify_data");
}

std::string FirebaseServiceController::GetLevelBundleDatas() {
    if (auto remote = UsableRemoteValue("level_bundle_data")) return *remote;
    return RequiredText("level_bundle_data");
}

bool FirebaseServiceController::ShouldEnableEvent() {
    auto remote = UsableRemoteValue("should_enable_event");
    // Absent means enabled, and a present value must be exactly "1": "0" and "true" both switch
    // the event off.
    return !remote || *remote == "1";
}

bool FirebaseServiceController::ShouldShowNotice() {
    auto remote = UsableRemoteValue("should_show_notice");
    return !remote || *remote == "1";
}

std::string FirebaseServiceController::QuestSuggestLogin() {
    auto remote = UsableRemoteValue("should_suggest_login");
    // Three outcomes: no usable value gives the built-in quest id, "0" gives an empty string, and
    // other text is returned as the quest id itself.
    if (!remote) return "q12_03";
    return *remote == "0" ? std::string() : *remote;
}

BuildVersion FirebaseServiceController::GetVersion() {
    std::string error;
    if (auto remote = UsableRemoteValue("build_version")) {
        // An unreadable remote version is logged and then falls through to the shipped one; if
        // that fails as well, the caller gets a default-constructed BuildVersion.
        if (auto parsed = engine::JsonRecord::FromJson<BuildVersion>(*remote, &error)) return *parsed;
        engine::Log::Error("remote build_version does not read: " + error);
    }
    if (auto parsed = engine::JsonRecord::FromJson<BuildVersion>(RequiredText("build_version"), &error))
        return *parsed;
    engine::Log::Error("shipped build_version does not read: " + error);
    return {};
}

std::vector<std::string> FirebaseServiceController::GetPlayTestIds() {
    // Read whatever the test mode and readiness: the tester decision is part of becoming ready.
    auto value = engine::CloudRemoteConfig::Current().GetValue("test_ids");
    // Texts of up to four characters count as no list and skip the parser: "null" and "[]" give an
    // empty result without a logged error, while {"ids":["a"]} has 13 characters and is parsed.
    if (!value || value->size() <= 4) return {};
    std::string error;
    auto parsed = engine::JsonRecord::FromJson<TestIdCollection>(*value, &error);
    if (!parsed) {
        engine::Log::Error("test_ids: " + error);
        return {};
    }
    return parsed->ids;
}

bool FirebaseServiceController::ShouldEnergyAdsAlwaysShow() {
    // The gate is tested by hand because GetBoolean bypasses UsableRemoteValue; once it opens,
    // there is no separate check for an absent or empty value.
    if (!RemoteUsable()) return true;
    return engine::CloudRemoteConfig::Current().GetBoolean("should_energy_ads_always_show");
}

AdsRewardValue FirebaseServiceController::GetAdsReward(const std::string& adsName) {
    std::string text;
    if (auto remote = UsableRemoteValue("ads_reward")) {
        text = *remote;
    } else {
        text = RequiredText("ads_reward");
    }
    std::string error;
    auto rows = JsonHelper::ArrayFromJson<AdsRewardValue>(text, &error);
    if (!rows) {
        // A remote text that does not read is not replaced by the shipped table; it ends in the
        // same reward of 1 as a missing row.
        engine::Log::Error("ads_reward does not read: " + error);
    } else {
        for (const auto& row : *rows) {
            // The first matching row wins, so a later duplicate of the same adsName has no effect.
            if (row.adsName == adsName) return row;
        }
        // Failing here would end the caller's offer; a reward of 1 keeps it working, and the log says why.
        engine::Log::Warning("ads_reward has no row for " + adsName + ": its reward is 1");
    }
    return AdsRewardValue(adsName, "", 1);
}

std::string FirebaseServiceController::GetRateConfig() {
    if (auto remote = UsableRemoteValue("rate_configs")) return *remote;
    return RequiredText("rate_configs");
}

std::optional<AdsRelaxConfig> FirebaseServiceController::GetAdsRelaxConfig() {
    // One name serves as both remote key and shipped resource: a user type of "2" looks for
    // "ads_relax2" in both places.
    const std::string name = "ads_relax" + VornController::UserType();
    return RemoteRecord<AdsRelaxConfig>(name, name);
}

std::optional<DailyRewardConfig> FirebaseServiceController::GetDailyRewardConfig() {
    // Here the remote key and the resource path differ. RemoteRecord drops an unreadable remote
    // value without logging it, and logs only a failure of the shipped text.
    return RemoteRecord<DailyRewardConfig>("daily_reward", "Config/ConfigDailyReward");
}

std::optional<WishingTreeData> FirebaseServiceController::GetWishingTreeData() {
    return RemoteRecord<WishingTreeData>("wishing_tree", "Config/ConfigWishingTree");
}

namespace {
// Parses the text afresh on each call, so the quest list and the good-rate flag come from separate
// reads and can differ if the remote value changes in between.
RateConfig ParsedRateConfig() {
    std::string error;
    if (auto parsed =
            engine::JsonRecord::FromJson<RateConfig>(FirebaseServiceController::GetRateConfig(), &error))
        return *parsed;
    // No prompt rather than a prompt after the wrong quests.
    engine::Log::Error("rate_configs does not read: " + error);
    return {};
}
} // namespace

std::vector<std::string> FirebaseServiceController::ConvertRateConfig() {
    return ParsedRateConfig().quest_id;
}

bool FirebaseServiceController::ShouldShowGoodRate() {
    return ParsedRateConfig().shouldShowGoodRate;
}

} // namespace game
