// The game's facade over the cloud service suite: remote configuration with shipped fallbacks,
// analytics and the cloud copy of the save.
#pragma once

#include "core/JsonHelper.h"
#include "core/SceneService.h"
#include "engine/Log.h"
#include "platform/AdsRewardValue.h"
#include "platform/BuildVersion.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

class FirebaseServiceController : public SceneService<FirebaseServiceController> {
public:
    static constexpr const char* FIREBASE_CACHE = "firebase_cache_ver";

    struct TestIdCollection {
        std::vector<std::string> ids;
        ENGINE_FIELDS(TestIdCollection, ids)
    };

    // The device is on the remote play-test list; false until the client's configuration reply.
    static inline bool isTester = false;
    // While set, every getter answers its shipped default.
    bool isTestMode = false;
    // Remote values are used only once the client's configuration reply was handled.
    bool hasCompleteInitFirebase = false;

    // The sheet `key` as rows of T: the remote value when it may be used and reads, else the shipped
    // "Config/<key>"; none when that is absent or does not read (logged, naming the sheet).
    template <class T> static std::optional<std::vector<T>> GetConfigData(const std::string& key) {
        if (auto remote = UsableRemoteValue(key); remote && IsJsonArray(*remote)) {
            // A remote text that is no array (even "null") must not wipe the sheet: the shipped rows answer.
            if (auto rows = JsonHelper::ArrayFromJson<T>(*remote)) return rows;
        }
        auto text = ShippedText("Config/" + key);
        if (!text) return std::nullopt;
        std::string error;
        auto rows = JsonHelper::ArrayFromJson<T>(*text, &error);
        if (!rows) engine::Log::Error("sheet Config/" + key + " does not read: " + error);
        return rows;
    }

    static std::optional<std::string> GetSideQuestData(int mapId);
    static std::optional<std::string> GetPiggyBankData();
    static std::string GetRemoteQuestData();
    static std::string GetRemoteMapConfig(int mapId);
    static std::optional<std::string> GetIAPConfigData();
    static std::string GetPlayerClassifyData();
    static std::string GetLevelBundleDatas();
    static bool ShouldEnableEvent();
    static bool ShouldShowNotice();
    static std::string QuestSuggestLogin();
    static BuildVersion GetVersion();
    static std::vector<std::string> GetPlayTestIds();
    static bool ShouldEnergyAdsAlwaysShow();
    static AdsRewardValue GetAdsReward(const std::string& adsName);
    static std::string GetRateConfig();

    // The remote value of `key` when the rule of use allows it: a non-empty value, test mode off and
    // the services ready. Without a live facade nothing remote may be used.
    static std::optional<std::string> UsableRemoteValue(const std::string& key);
    // The text starts, after white space, with "[".
    static bool IsJsonArray(const std::string& text);
    // A shipped text resource.
    static std::optional<std::string> ShippedText(const std::string& name);

protected:
    void OnRegistration() override;
};

} // namespace game
