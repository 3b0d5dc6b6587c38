// The start-up chain of the cloud services as far as the boot scene needs it: fetch and activate the
// remote configuration, and load "Splash" exactly once (after the fetch result or 5 s after start).
#include "core/frame/SceneLoader.h"
#include "engine/base/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/WeakRef.h"
#include "platform/FirebaseServiceController.h"

#include <memory>

namespace game {

void FirebaseServiceController::StartChain() {
    // The stand-in suite has no dependencies to check or fix: it is always available.
    StartCoroutine(InitFirebase());
    StartCoroutine(AutoLoadSplash(SPLASH_FALLBACK_SECONDS));
}

engine::Routine FirebaseServiceController::AutoLoadSplash(double delay) {
    co_await engine::WaitSecondsRealtime{delay};
    LoadSplash();
}

void FirebaseServiceController::LoadSplash() {
    if (hasLoadSplash) return;
    hasLoadSplash = true;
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
    if (engine::PlayerPrefs::GetString(FIREBASE_CACHE, "null") != shipped->version) {
        engine::PlayerPrefs::SetString(FIREBASE_CACHE, shipped->version);
        // Shared: the reply may come after this routine ended with its host.
        auto reset = std::make_shared<bool>(false);
        engine::CloudRemoteConfig::Current().SetDefaultsAsync({}, [reset] { *reset = true; });
        // Named: GCC 12 destroys a temporary awaitable's captures twice.
        engine::WaitUntil done{[reset] { return *reset; }};
        co_await done;
    }
    engine::WeakRef<FirebaseServiceController> self(this);
    engine::CloudRemoteConfig::Current().FetchAsync(0, [self](engine::CloudRemoteConfig::FetchStatus status) {
        if (auto* facade = self.Get()) facade->OnFetchCompleted(status);
    });
}

void FirebaseServiceController::OnFetchCompleted(engine::CloudRemoteConfig::FetchStatus status) {
    if (status == engine::CloudRemoteConfig::FetchStatus::Failure) {
        engine::Log::Error("cant fetch remote config");
    } else {
        // A cancelled fetch counts as completed. The game-services configuration call that follows the
        // activation, and with it readiness, comes with the game-services bridge.
        engine::CloudRemoteConfig::Current().ActivateAsync([](bool) {});
    }
    LoadSplash();
}

} // namespace game
