// The start-up chain of the cloud services: the suite's dependency check, the fetch and activation of
// the remote configuration, the game-services client's configuration call with the attribution and
// ad-mediation facts, its login, and "Splash" loaded exactly once (after the first of a dependency
// failure, the fetch result and 5 s of real time).
#include "BuildSettings.h"
#include "core/frame/SceneLoader.h"
#include "engine/base/Log.h"
#include "engine/base/SecretMask.h"
#include "engine/io/DeviceInfo.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/Engine.h"
#include "engine/scene/WeakRef.h"
#include "engine/services/CloudAnalytics.h"
#include "engine/services/CloudSuite.h"
#include "gameservices/core/VornCore.h"
#include "platform/AdjustController.h"
#include "platform/FirebaseServiceController.h"
#include "platform/VornController.h"

#include <algorithm>
#include <memory>

namespace game {

void FirebaseServiceController::StartChain() {
    engine::CloudAnalytics::Current().SetUserProperty("device_id", engine::DeviceInfo::DeviceId());
    engine::CloudSuite& suite = engine::CloudSuite::Current();
    // The callbacks below hold this weak reference and ask it again when they run, so an answer
    // that comes after this object is gone does nothing.
    engine::WeakRef<FirebaseServiceController> self(this);
    // The returned ids are kept because StopChain needs them to end the two subscriptions.
    tokenSubscription_ = suite.SubscribeTokenReceived([self](const std::string& token) {
        if (auto* facade = self.Get()) facade->OnTokenReceived(token);
    });
    messageSubscription_ = suite.SubscribeMessageReceived([self](const std::string& from) {
        if (auto* facade = self.Get()) facade->OnMessageReceived(from);
    });
    // Lowered before the check starts. OnClientConfig raises it again near the end of the chain,
    // so a run that stops earlier leaves it false.
    hasCompleteInitFirebase = false;
    suite.CheckAndFixDependenciesAsync([self](const std::string& status) {
        if (auto* facade = self.Get()) facade->OnDependencyResult(status);
    });
    // The timer runs beside the check and does not depend on its answer. If the check or the fetch
    // never replies, the game still gets past start-up.
    StartCoroutine(AutoLoadSplash(SPLASH_FALLBACK_SECONDS));
}

void FirebaseServiceController::StopChain() {
    // Looks the suite up and accepts that there is none, so the chain can also be stopped when the
    // service is not there.
    if (auto* suite = engine::Engine::Current().FindService<engine::CloudSuite>()) {
        suite->Unsubscribe(tokenSubscription_);
        suite->Unsubscribe(messageSubscription_);
    }
    // Clearing the ids keeps a second stop from passing the old ones again.
    tokenSubscription_ = messageSubscription_ = 0;
}

void FirebaseServiceController::OnDependencyResult(const std::string& status) {
    if (status != engine::CloudSuite::AVAILABLE) {
        // The run goes on without the suite: no fetch, and the game-services client is never configured.
        engine::Log::Error("Could not resolve all Firebase dependencies: " + status);
        LoadSplash();
        return;
    }
    StartCoroutine(InitFirebase());
    // Raised while InitFirebase is still in its first wait: sign-in needs the suite, but not the
    // remote configuration.
    firebaseAuthReady = true;
}

engine::Routine FirebaseServiceController::AutoLoadSplash(double delay) {
    co_await engine::WaitSecondsRealtime{delay};
    LoadSplash();
}

void FirebaseServiceController::LoadSplash() {
    if (hasLoadSplash) return;
    // Raised before the load, so a call made during it already returns. If the fetch answers after
    // 2 s, "Splash" is loaded then. The timer at 5 s finds the flag set and does nothing, and
    // splashRequests has gone up once.
    hasLoadSplash = true;
    ++splashRequests;
    if (auto* scenes = SceneLoader::Slot().Get()) {
        scenes->LoadScene("Splash", false, true);
    } else {
        engine::Log::Error("FirebaseServiceController: no scene controller to load Splash");
    }
}

engine::Routine FirebaseServiceController::InitFirebase() {
    co_await engine::WaitSecondsRealtime{0.3};
    std::string error;
    const auto shipped = BuildVersion::Shipped(&error);
    if (!shipped) {
        // The chain ends here; the 5-s fallback still loads "Splash".
        engine::Log::Error("FirebaseServiceController: build_version cannot be read " + error);
        co_return;
    }
    // The defaults are reset once per shipped version. With "1.2.0" stored and "1.3.0" shipped,
    // the new version is stored and empty defaults are set. The next start finds them equal and
    // goes straight to the fetch. A first run reads "null" and so counts as a change.
    if (engine::PlayerPrefs::GetString(FIREBASE_CACHE, "null") != shipped->version) {
        engine::PlayerPrefs::SetString(FIREBASE_CACHE, shipped->version);
        // Shared: the reply may come after this routine ended with its host.
        auto reset = std::make_shared<bool>(false);
        engine::CloudRemoteConfig::Current().SetDefaultsAsync({}, [reset] { *reset = true; });
        // Named: GCC 12 destroys a temporary awaitable's captures twice.
        engine::WaitUntil done{[reset] { return *reset; }};
        // The fetch must not start before the reset has been answered, so the routine stays here
        // until the reply sets the shared flag.
        co_await done;
    }
    engine::WeakRef<FirebaseServiceController> self(this);
    engine::CloudRemoteConfig::Current().FetchAsync(0, [self](engine::CloudRemoteConfig::FetchStatus status) {
        if (auto* facade = self.Get()) facade->OnFetchCompleted(status);
    });
}

void FirebaseServiceController::OnFetchCompleted(engine::CloudRemoteConfig::FetchStatus status) {
    // A failed fetch ends the configuration part: nothing is activated, OnClientConfig is not
    // reached from here, and the tester flag keeps its value.
    if (status == engine::CloudRemoteConfig::FetchStatus::Failure) {
        engine::Log::Error("cant fetch remote config");
        engine::Log::Error(engine::CloudRemoteConfig::Current().FetchFault());
    } else {
        // A cancelled fetch counts as completed.
        engine::WeakRef<FirebaseServiceController> self(this);
        // The activation result is ignored, so the client's configuration is requested whichever
        // value comes back.
        engine::CloudRemoteConfig::Current().ActivateAsync([self](bool) {
            if (self.Get() == nullptr) return;
            Vorn::VornCore::Instance()->GetConfig([self](const Vorn::ConfigResponse&) {
                if (auto* facade = self.Get()) facade->OnClientConfig();
            });
        });
    }
    // Runs for both outcomes and does not wait for the replies requested above. Code in "Splash"
    // must therefore not count on hasCompleteInitFirebase being true.
    LoadSplash();
}

Vorn::AdjustInfo FirebaseServiceController::AttributionFacts() {
    return Vorn::AdjustInfo(buildsettings::ATTRIBUTION_APP_TOKEN, buildsettings::ATTRIBUTION_ENVIRONMENT,
                            buildsettings::ATTRIBUTION_SDK_VERSION);
}

Vorn::MAXInfo FirebaseServiceController::MediationFacts() {
    using Unit = Vorn::MAXInfo::MAXAdUnit;
    using Format = Vorn::MAXInfo::MAXAdFormat;
    return Vorn::MAXInfo(buildsettings::MEDIATION_SDK_KEY, buildsettings::MEDIATION_SDK_VERSION,
                         {Unit(buildsettings::AD_UNIT_INTERSTITIAL, Format::Interstitial),
                          Unit(buildsettings::AD_UNIT_REWARDED, Format::Rewarded)});
}

void FirebaseServiceController::OnClientConfig() {
    const std::vector<std::string> testers = GetPlayTestIds();
    // An exact match with one listed id makes this device a tester. An empty list gives false and
    // so the production environment. The event guards follow the new value from here on.
    isTester = std::find(testers.begin(), testers.end(), engine::DeviceInfo::DeviceId()) != testers.end();
    Vorn::VornCore* client = Vorn::VornCore::Instance();
    client->SetEnvironment(isTester ? Vorn::Environment::Development : Vorn::Environment::Production);
    // Passed as a function, so the id is read when the client asks for it and not at this moment.
    client->SetFunctionGetAdjustId([] { return AdjustController::GetAdid(); });
    client->SetAdjustInfo(AttributionFacts());
    client->SetMAXInfo(MediationFacts());
    hasCompleteInitFirebase = true;
    // Called last, so the client starts with its environment, id function and both sets of facts
    // in place. The completion flag is already up for code that runs during this call.
    client->Init();
}

void FirebaseServiceController::OnTokenReceived(const std::string& token) {
    // A push token addresses this device, so the log gets a masked form of it.
    engine::Log::Info("Game: Received a new token from: " + engine::SecretMask::Mask(token));
    if (auto* bridge = VornController::Instance()) bridge->SetFCMToken();
}

void FirebaseServiceController::OnMessageReceived(const std::string& from) {
    engine::Log::Info("Game: Received a new message from: " + from);
}

} // namespace game
