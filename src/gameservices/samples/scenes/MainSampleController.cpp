// The client's sample hub.
#include "gameservices/samples/scenes/MainSampleController.h"

#include "engine/base/DotNetFormat.h"
#include "engine/base/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/serial/JsonRecord.h"
#include "gameservices/app/VornApp.h"
#include "gameservices/core/VornCore.h"
#include "gameservices/notifications/NotificationManager.h"
#include "gameservices/samples/scenes/SampleScenes.h"
#include "gameservices/user/UserProperties.h"
#include "gameservices/user/VornUser.h"

#include <nlohmann/json.hpp>

namespace Vorn::Samples {

// Runs the hub as a chain of callbacks: Awake subscribes to the client's events, Start asks for
// the configuration, its reply fills the info rows and starts the update check, and each outcome
// of that check leads to InitVorn while the hub exists. The login event later fills the status row
// and asks for the user's properties. Replies can arrive after the hub is gone, so callbacks that
// touch it hold a weak reference and stop when it is empty.
void MainSampleController::Awake() {
    // Each visit of the hub starts the play-time and session samples afresh.
    engine::PlayerPrefs::DeleteKey("VornTotalTimePlay");
    engine::PlayerPrefs::DeleteKey("is_first_session_time");
    engine::PlayerPrefs::DeleteKey("VornSessionTime");
    SetVornEventHandler();
}

void MainSampleController::SetVornEventHandler() {
    // Weak rather than this: the events are static and outlive the hub, so a late one must find
    // nothing instead of a dangling pointer.
    engine::WeakRef<MainSampleController> self(this);
    loginToken_ = VornCoreBase::OnLoginSuccess.Subscribe([self] {
        if (MainSampleController* hub = self.Get()) hub->OnLoginSuccess();
    });
    // This handler touches no member and needs no reference to the hub. It still has to be
    // unsubscribed: otherwise, after three visits, one error would be logged three times.
    apiErrorToken_ = VornCoreBase::OnApiError.Subscribe(
        [](const std::string& url, std::int64_t status, const std::string& error) {
            engine::Log::Error(engine::DotNetFormat::Format("apiUrl: {0} - {1}", url, status));
            engine::Log::Error("error: " + error);
        });
    logToken_ = NotificationManager::OnLog.Subscribe([self](const std::string& message) {
        if (MainSampleController* hub = self.Get()) hub->SetText(hub->gameUI.txtLog, message);
    });
    // Shares the log row with OnLog, so the later message replaces the earlier one.
    exceptionToken_ = NotificationManager::OnException.Subscribe([self](const std::exception& e) {
        if (MainSampleController* hub = self.Get()) hub->SetText(hub->gameUI.txtLog, e.what());
    });
    subscribed_ = true;
}

void MainSampleController::OnDestroy() {
    // If Awake has not run, the tokens are still 0 and stand for no subscription made here.
    if (!subscribed_) return;
    VornCoreBase::OnLoginSuccess.Unsubscribe(loginToken_);
    VornCoreBase::OnApiError.Unsubscribe(apiErrorToken_);
    NotificationManager::OnLog.Unsubscribe(logToken_);
    NotificationManager::OnException.Unsubscribe(exceptionToken_);
    subscribed_ = false;
}

void MainSampleController::Start() {
    SetButtonClickEvent();
    GetVornConfig();
    // Instance() is used without a null check, so the client must exist before the hub starts;
    // BuildMain creates it first.
    VornCore::Instance()->SetFunctionGetAdjustId([] { return std::string("vorniduser"); });
}

void MainSampleController::SetButtonClickEvent() {
    // Each button is optional and an empty reference is skipped. The handlers are static, so
    // Lifetime() only ends the listener together with this component.
    if (auto* button = gameUI.btnAdsInhouse.Get())
        button->onClick.AddListener(&BtnAdsInhouseClick, Lifetime());
    if (auto* button = gameUI.btnLeaderboard.Get())
        button->onClick.AddListener(&BtnLeaderboardClick, Lifetime());
    if (auto* button = gameUI.btnNotification.Get())
        button->onClick.AddListener(&BtnTestNotificationClick, Lifetime());
}

void MainSampleController::BtnAdsInhouseClick() {
    engine::SceneManager::LoadScene(SampleScenes::ADS);
}

void MainSampleController::BtnLeaderboardClick() {
    engine::SceneManager::LoadScene(SampleScenes::LEADERBOARD);
}

void MainSampleController::BtnTestNotificationClick() {
    engine::SceneManager::LoadScene(SampleScenes::NOTIFICATION);
}

void MainSampleController::SetText(const engine::WeakRef<engine::Text>& text, const std::string& value) {
    // An element that is unset or already destroyed is skipped, so callers need no check of their
    // own.
    if (engine::Text* element = text.Get()) element->text = value;
}

void MainSampleController::GetVornConfig() {
    engine::WeakRef<MainSampleController> self(this);
    VornCore::Instance()->GetConfig([self](const ConfigResponse& config) {
        MainSampleController* hub = self.Get();
        // With the hub gone the chain ends here: no environment change, no update check and no
        // Init.
        if (!hub) return;
        VornCore* client = VornCore::Instance();
        // Set before CheckUpdate and InitVorn, which is why both are started from within the reply
        // and not beside it.
        client->SetEnvironment(config.environment);
        const LoginInfo info = client->GetLoginInfo();
        hub->SetText(hub->gameUI.txtDeviceId, "DeviceId: " + info.deviceId);
        hub->SetText(hub->gameUI.txtOS, "OS: " + std::to_string(info.os));
        hub->SetText(hub->gameUI.txtVersion, "Version: " + info.version);
        hub->SetText(hub->gameUI.txtPackageName, "PackageName: " + info.pkName);
        hub->SetText(hub->gameUI.txtSdkVersion, "SdkVersion: " + info.sdkVersion);
        hub->CheckUpdate();
    });
}

void MainSampleController::CheckUpdate() {
    engine::WeakRef<MainSampleController> self(this);
    VornApp::GetUpdate(
        "en",
        [self](const UpdateInfo& update) {
            MainSampleController* hub = self.Get();
            if (!hub) return;
            // A value other than 0 or 1 leaves the row as it was. The flag changes only the text:
            // with forceUpdate 1 the row reads "Force: ..." and InitVorn still runs.
            if (update.forceUpdate == 0)
                hub->SetText(hub->gameUI.txtUpdateMessage, "Not Force: " + update.message);
            if (update.forceUpdate == 1)
                hub->SetText(hub->gameUI.txtUpdateMessage, "Force: " + update.message);
            hub->InitVorn();
        },
        [self] {
            MainSampleController* hub = self.Get();
            if (!hub) return;
            hub->SetText(hub->gameUI.txtUpdateMessage, "Nothing Update");
            hub->InitVorn();
        },
        [self](std::int64_t, const std::string& error) {
            // Logged before the hub is looked up, so the failure is recorded even after the scene
            // has been left.
            engine::Log::Error(error);
            MainSampleController* hub = self.Get();
            if (!hub) return;
            hub->SetText(hub->gameUI.txtUpdateMessage, "Get Update Error: " + error);
            // A failed check does not hold up the login setup; it goes on as after an answer.
            hub->InitVorn();
        });
}

void MainSampleController::InitVorn() {
    VornCore* client = VornCore::Instance();
    // Placeholders only: each names the value a game fills in.
    client->SetAdjustInfo(AdjustInfo("YOUR_ADJUST_APP_TOKEN", "sandbox", "YOUR_ADJUST_SDK_VERSION"));
    client->SetIronSourceInfo(IronSourceInfo("YOUR_IRONSOURCE_APP_KEY", "YOUR_IRONSOURCE_SDK_VERSION"));
    client->SetAdmobInfo(
        AdmobInfo("YOUR_ADMOB_APP_ID",
                  {{"YOUR_APP_OPEN_UNIT", AdmobInfo::AdmobAdFormat::AppOpen},
                   {"YOUR_BANNER_UNIT", AdmobInfo::AdmobAdFormat::Banner},
                   {"YOUR_INTERSTITIAL_UNIT", AdmobInfo::AdmobAdFormat::Interstitial},
                   {"YOUR_REWARDED_INTERSTITIAL_UNIT", AdmobInfo::AdmobAdFormat::RewardedIntersitial},
                   {"YOUR_REWARDED_UNIT", AdmobInfo::AdmobAdFormat::Rewarded},
                   {"YOUR_NATIVE_UNIT", AdmobInfo::AdmobAdFormat::Native}}));
    client->SetMAXInfo(MAXInfo("YOUR_MAX_SDK_KEY", "YOUR_MAX_SDK_VERSION",
                               {{"YOUR_BANNER_UNIT", MAXInfo::MAXAdFormat::Banner},
                                {"YOUR_INTERSTITIAL_UNIT", MAXInfo::MAXAdFormat::Interstitial},
                                {"YOUR_NATIVE_UNIT", MAXInfo::MAXAdFormat::Native},
                                {"YOUR_MREC_UNIT", MAXInfo::MAXAdFormat::MREC},
                                {"YOUR_REWARDED_UNIT", MAXInfo::MAXAdFormat::Rewarded}}));
    client->SetFacebookInfo(FacebookInfo{"YOUR_FACEBOOK_APP_ID", "YOUR_FACEBOOK_CLIENT_TOKEN"});
    // Comes last so that all the settings above are in place when the client starts up.
    client->Init();
}

void MainSampleController::OnLoginSuccess() {
    // The status changes at once, while the revenue row waits for a second reply.
    SetText(gameUI.txtLoginStatus, "Vorn Logged");
    engine::WeakRef<MainSampleController> self(this);
    VornUser::GetProperties(
        [self](const UserProperties& properties) {
            MainSampleController* hub = self.Get();
            // An empty set leaves the row as it was instead of showing "{}".
            if (!hub || properties.data.empty()) return;
            // The ordered type keeps the members in the order in which the data is walked; the
            // plain JSON type would sort them by name.
            nlohmann::ordered_json data = nlohmann::ordered_json::object();
            for (const auto& [key, value] : properties.data)
                data[key] = value;
            hub->SetText(hub->gameUI.txtIAPRevenue, data.dump());
        },
        [](std::int64_t, const std::string& error) {
            engine::Log::Error("VornUser.GetProperties error: " + error);
        });
}

} // namespace Vorn::Samples
