// The game's facade over the cloud service suite: remote configuration with shipped fallbacks,
// analytics and the cloud copy of the save.
#pragma once

#include "core/clock/BuildVersion.h"
#include "core/clock/RemoteVersionSettings.h"
#include "core/container/SceneService.h"
#include "data/records/saved/GameData.h"
#include "data/records/sheets/AdsRelaxConfig.h"
#include "data/records/sheets/AdsRewardValue.h"
#include "data/records/sheets/DailyRewardConfig.h"
#include "data/records/sheets/RateConfig.h"
#include "data/records/sheets/WishingTreeData.h"
#include "data/save/CloudSave.h"
#include "data/tables/RemoteSheetSource.h"
#include "data/tables/SheetTexts.h"
#include "engine/base/Log.h"
#include "engine/scene/Routine.h"
#include "engine/serial/JsonRecord.h"
#include "engine/services/CloudAuth.h"
#include "engine/services/CloudDocuments.h"
#include "engine/services/CloudRemoteConfig.h"
#include "gameservices/core/AppInfo.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

// It is the design tables' remote source, the saved data's cloud save and the game clock's version
// settings while it lives.
class FirebaseServiceController : public SceneService<FirebaseServiceController>,
                                  public RemoteSheetSource,
                                  public CloudSave,
                                  public RemoteVersionSettings {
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
    // "Config/<key>" (see SheetTexts).
    template <class T> static std::optional<std::vector<T>> GetConfigData(const std::string& key) {
        return SheetTexts::GetConfigData<T>(key);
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
    // The rewarded-ads ladder of the player's segment: "ads_relax" + the segment number.
    static std::optional<AdsRelaxConfig> GetAdsRelaxConfig();
    static std::optional<DailyRewardConfig> GetDailyRewardConfig();
    static std::optional<WishingTreeData> GetWishingTreeData();
    // The quests after which the rating prompt may come, and whether it may come at all.
    static std::vector<std::string> ConvertRateConfig();
    static bool ShouldShowGoodRate();
    // `key`'s remote value read as a T when the rule of use allows it and it reads, else the shipped text
    // `resource` read as a T; none (with a logged error) when that is missing or does not read.
    template <class T>
    static std::optional<T> RemoteRecord(const std::string& key, const std::string& resource) {
        if (auto remote = UsableRemoteValue(key)) {
            if (auto parsed = engine::JsonRecord::FromJson<T>(*remote)) return parsed;
        }
        return ShippedRecord<T>(resource);
    }
    template <class T> static std::optional<T> ShippedRecord(const std::string& resource) {
        const std::optional<std::string> text = ShippedText(resource);
        if (!text) {
            engine::Log::Error("shipped resource " + resource + " is missing");
            return std::nullopt;
        }
        std::string error;
        auto parsed = engine::JsonRecord::FromJson<T>(*text, &error);
        if (!parsed) engine::Log::Error("shipped resource " + resource + " does not read: " + error);
        return parsed;
    }

    // The remote value of `key` when the rule of use allows it: a non-empty value, test mode off and
    // the services ready. Without a live facade nothing remote may be used.
    static std::optional<std::string> UsableRemoteValue(const std::string& key);
    // The text starts, after white space, with "[".
    static bool IsJsonArray(const std::string& text);
    // A shipped text resource.
    static std::optional<std::string> ShippedText(const std::string& name);
    // The design tables' remote text: UsableRemoteValue.
    std::optional<std::string> RemoteText(const std::string& key) const override;

    // The attribution events of the second token table, in its order.
    enum class EventAdjust : int32_t {
        Start_Level_5 = 0,
        Start_level_7 = 1,
        Explore_pack = 2,
        Start_level_8 = 3,
        First_iap = 4,
        Show_adfull_5 = 5,
        Show_adfull_10 = 6,
        User_d3 = 7,
        User_d7 = 8,
    };
    // The token of that event; a value outside the table is a logged error and answers "".
    static std::string GetEventToken(EventAdjust eventAdjust);

    // ---- Analytics (each logs nothing on a play-tester device, or without the texts it needs, unless said)
    // ----
    static void LogAdsClick(const std::string& source);
    static void LogAdsShow(const std::string& source);
    static void LogAdsView(const std::string& source);
    static void LogAdsFullShow(const std::string& source);
    static void LogFirstAdsFull(const std::string& value); // testers too
    static void LogRemoveAdsFull(const std::string& value, bool first_show);
    static void LogAdRemoveAdFull(const std::string& value); // testers too
    static void LogTradeBoat(const std::string& source);
    static void LogDailyQuest(const std::string& id);
    static void LogBomb(const std::string& id, const std::string& source);
    static void LogAdsRelax(int index, int level, int typeUser);
    static void LogDailyReward(int index);
    static void LogOpenChest(const std::string& Id, const std::string& itemId, int64_t quantity,
                             const std::string& level, const std::string& zoneMap);
    static void LogPiggyBank(const std::string& level);
    static void TrackBuyPiggyBank(int level);
    static void LogQuest(const std::string& id, bool isStart);
    static void LogFirstIAP(const std::string& source, int level);
    static void LogIAP(const std::string& source, double price);
    static void LogTutorial(const std::string& tutStep);
    static void LogRandom(const std::string& source, const std::string& error); // testers too
    static void LogSignIn(const std::string& source);
    static void LogDeleteAccount(const std::string& action);
    static void LogSupply(const std::string& action);
    static void LogSaleGem(const std::string& source, const std::string& action);
    static void LogSaleGemBuySuccess(const std::string& source, const std::string& packid);
    static void LogSaleEnergy(const std::string& source, const std::string& action);
    static void LogFlashSale(const std::string& action);
    static void TrackPirateWheel(const std::string& action);
    static void TrackLoginVorn(int responseCode, const std::string& detail); // testers too
    static void LogAssetBundle(const std::string& source, const std::string& state,
                               const std::string& bundleName);
    // A plain event with one integer "value" (the per-island currency events).
    static void LogValueEvent(const std::string& name, int64_t value);
    // An event with one named integer parameter ("finish_map_" + island, "level_name" = the level).
    static void LogEvent(const std::string& name, const std::string& parameter, int64_t value);
    // The local notification whose tap opened the application ("push_local_click", "source" = its data).
    static void LogPushLocalClick(const std::string& source);
    // Saving errors are reported here; nothing is sent.
    static void SaveErrorData(const std::string& error);

    // ---- Cloud sign-in and the cloud copy of the save ----
    // The signed-in cloud user: set by a credential sign-in, cleared by the sign-in overlay's log-out.
    std::optional<engine::CloudUser> firebaseUser;
    // The source of the last successful sign-in ("facebook", "apple" or "google"); empty while signed out.
    std::string signInSource;
    bool IsSignedIn() const { return firebaseUser && !firebaseUser->userId.empty(); }
    // "Not_Logged_In_Device" while nobody is signed in.
    std::string UserId() const { return IsSignedIn() ? firebaseUser->userId : "Not_Logged_In_Device"; }

    // Each callback may be empty. A success reports "Logged in successfully".
    using TextCallback = std::function<void(const std::string&)>;
    void SignInWithFBToken(const std::string& token, TextCallback successCallback, TextCallback failCallback);
    void SignInWithAppleId(const std::string& identityToken, const std::string& authorizationCode,
                           const std::string& rawNonce, TextCallback successCallback,
                           TextCallback failCallback);
    void SignInWithGoogle(const std::string& googleIdToken, TextCallback successCallback,
                          TextCallback failCallback);
    // Ends the authentication session; the signed-in user stays until the overlay's log-out clears it.
    void SignOutAuth();

    // Posts the cloud copy for the signed-in user: "Main" and the current island, or with `pushAllMap`
    // every island. The texts and the user id are taken now; the writes go through the ordered background
    // writer, so posts land in the order they were made. Without a user it logs and does nothing.
    void PostData(bool pushAllMap) override;
    // Posts handed to the writer this run.
    int cloudPosts = 0;
    // After an interactive sign-in: with no cloud copy, the device save becomes it ("Data has saved", first
    // time); with one, the save chooser waits while its islands are read ("Data has loaded").
    using SaveSuccess = std::function<void(const std::string& message, bool isFirstTimeLoggedIn)>;
    void SaveDataToDatabase(SaveSuccess successCallback, TextCallback failCallback);
    // Reads the island documents from `mapId` on, one after another, into the cloud record, then shows the
    // chooser with it. A read that faults, is cancelled or does not hold an island ends the restore: the
    // waiting chooser closes and nothing changes.
    void LoadMapCloud(std::shared_ptr<GameData> cloudGameData, int mapId);
    // Deletes the cloud copy, then resets the device (ReloadAfterDeleteAcc).
    void DeleteAccount();
    void ReloadAfterDeleteAcc(engine::CloudDocuments::Status status, const std::string& fault);
    // The preferences and credentials the sign-in providers keep, which the account reset deletes.
    static const std::vector<std::string>& SignInCredentialKeys();
    void ReportSaveError(const std::string& error) override { SaveErrorData(error); }
    BuildVersion CurrentVersion() const override { return GetVersion(); }
    bool IsPlayTester() const override { return isTester; }

    // ---- Start-up chain (the boot scene) ----
    // "Splash" has been requested; every path tests and sets it, so the scene is requested once.
    bool hasLoadSplash = false;
    // Seconds of real time after registration at which "Splash" loads whatever the chain has reached.
    static constexpr double SPLASH_FALLBACK_SECONDS = 5;
    // Loads "Splash" after `delay` seconds of real time unless it was requested already.
    engine::Routine AutoLoadSplash(double delay);
    // Empties the remote defaults when the build changed, then fetches remote configuration afresh.
    engine::Routine InitFirebase();
    void OnFetchCompleted(engine::CloudRemoteConfig::FetchStatus status);
    // The suite's dependency status: "Available" goes on to the fetch; anything else ends the chain.
    void OnDependencyResult(const std::string& status);
    // The game-services client's configuration reply (also its default reply after a failure): the
    // tester decision, the client's environment and ad facts, readiness, then the client's login.
    void OnClientConfig();
    // Push messaging: the token goes to the game-services back end; messages are only logged.
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const std::string& from);
    // The facts handed to the client's tester report, from the build settings.
    static Vorn::AdjustInfo AttributionFacts();
    static Vorn::MAXInfo MediationFacts();
    // The suite's dependencies resolved, so its authentication may be used.
    bool firebaseAuthReady = false;
    // How many times this facade requested "Splash" (once on every path).
    int splashRequests = 0;

    void OnDestroy() override;

protected:
    void OnRegistration() override;

private:
    void StartChain();
    // The three sign-ins' shared steps, after the credential.
    void SignInWithCredential(const std::optional<engine::CloudAuth::Credential>& credential,
                              const std::string& credentialError, const std::string& source,
                              TextCallback successCallback, TextCallback failCallback);
    void LoadMapCloud(std::shared_ptr<GameData> cloudGameData, int mapId, std::string userId);
    void EndRestore(const std::string& why);
    void StopChain();
    void LoadSplash();
    std::uint64_t tokenSubscription_ = 0;
    std::uint64_t messageSubscription_ = 0;
};

} // namespace game
