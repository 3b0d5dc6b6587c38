// Scene changes: the overlay swap, the direct change from a built-in scene, the built-in overlay swap and
// loading a scene as the only one.
#include "core/scenes/SceneController.h"

#include "core/ids/Constants.h"
#include "core/scenes/LoadSceneController.h"
#include "engine/base/Log.h"
#include "engine/scene/Application.h"
#include "engine/scene/FindObjectsOfType.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/scene/WeakRef.h"
#include "engine/services/RemoteContent.h"

#include <algorithm>
#include <utility>

namespace game {

namespace {
// Changes scenes with coroutines that poll engine requests in real time, so a time scale of 0 does
// not stall them. LoadScene chooses the routine from its two flags. A running swap is counted in
// swaps_, and a bundle request made meanwhile waits in queuedSwap_ until Update starts it.
// LoadSceneInstantly skips all that and raises instantLoads_, by which a running bundle swap sees
// that it has been overtaken. The routines that leave a built-in scene take turns through
// canLoadScene.
SceneController::LoadRequest& LoadOverride() {
    static SceneController::LoadRequest load;
    return load;
}
SceneController::UnloadRequest& UnloadOverride() {
    static SceneController::UnloadRequest unload;
    return unload;
}

// Bundle loads in this file go through here and bundle unloads through UnloadBundleScene, so
// installed replacements see every one. An empty replacement falls back to the remote content
// service.
engine::ContentHandle<std::string> LoadBundleScene(const std::string& name, engine::LoadSceneMode mode) {
    if (LoadOverride()) return LoadOverride()(name, mode);
    return engine::RemoteContent::Current().LoadScene(name, mode);
}

engine::ContentHandle<std::string> UnloadBundleScene(const std::string& name) {
    if (UnloadOverride()) return UnloadOverride()(name);
    return engine::RemoteContent::Current().UnloadScene(name);
}

std::string ActiveSceneName() {
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    return active ? active->name() : std::string();
}

LoadSceneController* Overlay() {
    return engine::Engine::Current().FindObjectOfType<LoadSceneController>();
}

void ShowBar(float progress) {
    if (auto* overlay = Overlay()) overlay->UpdateLoadingBar(progress);
}

void FadeOutOverlay() {
    if (auto* overlay = Overlay()) overlay->FadeOut();
}

// Counts a running swap for as long as its routine lives, whichever way it ends.
struct SwapCount {
    explicit SwapCount(int& count)
        : count_(count) {
        ++count_;
    }
    ~SwapCount() { --count_; }
    // A copy would lower the count a second time without having raised it.
    SwapCount(const SwapCount&) = delete;
    SwapCount& operator=(const SwapCount&) = delete;
    int& count_;
};
} // namespace

void SceneController::SetBundleSceneRequests(LoadRequest load, UnloadRequest unload) {
    LoadOverride() = std::move(load);
    UnloadOverride() = std::move(unload);
}

void SceneController::UseRemoteContentScenes() {
    SetBundleSceneRequests(nullptr, nullptr);
}

float SceneController::UnloadPhaseProgress(float progress, float unloadCompletion) {
    return std::min(progress + static_cast<float>(OVERLAY_POLL), unloadCompletion * 0.5f);
}

void SceneController::OnDestroy() {
    SceneLoader::Slot().Withdraw(this);
    SceneService<SceneController>::OnDestroy();
}

void SceneController::OnRegistration() {
    SceneLoader::Slot().Register(this, this);
    engine::Time::SetTimeScale(1);
}

void SceneController::Update() {
    engine::Application::SetTargetFrameRate(60);
    if (!isSwapping() && !queuedSwap_.empty()) {
        // The queue is emptied before the call, so the same request cannot start again on the next
        // frame. If B and then C were asked for during a swap to A, only C is left here.
        const std::string next = std::exchange(queuedSwap_, {});
        LoadScene(next, true, true);
    }
}

void SceneController::LoadScene(const std::string& sceneName, bool isCurrentAddressable,
                                bool isNextAddressable) {
    if (isCurrentAddressable && isNextAddressable) {
        // Two swaps at once would each unload and load scenes under the other's overlay (a double press of
        // play beside the splash gate ends with the island loaded twice). A request for the scene on its
        // way is dropped; one for another scene waits for the running swap, the latest one winning.
        if (isSwapping()) {
            if (sceneName == swapTarget_) {
                engine::Log::Warning("SceneController: " + sceneName +
                                     " is already being loaded; the request is ignored");
            } else {
                engine::Log::Warning("SceneController: " + sceneName +
                                     " asked while a scene change runs; it follows that change");
                queuedSwap_ = sceneName;
            }
            return;
        }
        // Set before the routine starts, because later requests are compared with it to tell a
        // repeat from a new target.
        swapTarget_ = sceneName;
        StartCoroutine(SwapBundleScenes(sceneName));
    } else if (!isCurrentAddressable && isNextAddressable) {
        StartCoroutine(ChangeFromBuiltInScene(sceneName));
    } else if (!isCurrentAddressable && !isNextAddressable) {
        swapTarget_ = sceneName;
        StartCoroutine(SwapBuiltInScenes(sceneName));
    }
}

void SceneController::LoadSceneInstantly(const std::string& sceneName) {
    // Raised before the request is made, so a running bundle swap stops at its next check even if
    // this load later fails.
    ++instantLoads_;
    // A swap still waiting would otherwise start later and replace the scene loaded here.
    queuedSwap_.clear();
    auto request = LoadBundleScene(sceneName, engine::LoadSceneMode::Single);
    engine::WeakRef<SceneController> self(this);
    // The controller may be gone when the load completes, hence the weak reference. currentScene_
    // changes only on success, as it names the scene the next swap will unload.
    request->OnCompleted([self, sceneName](const engine::ContentRequest<std::string>& done) {
        if (!done.succeeded()) {
            engine::Log::Error("SceneController: " + sceneName + " did not load: " + done.error());
            return;
        }
        if (auto* controller = self.Get()) controller->currentScene_ = sceneName;
    });
}

// The name is taken by value: the routine outlives the caller's string, such as the local one in
// Update.
engine::Routine SceneController::SwapBundleScenes(std::string sceneName) {
    SwapCount counting(swaps_);
    // Comparing with a counter instead of a flag leaves nothing to reset: a swap that began at 2
    // is overtaken once the count reads 3, and one begun afterwards is not.
    const int instantLoadsAtStart = instantLoads_;
    auto superseded = [this, instantLoadsAtStart] { return instantLoads_ != instantLoadsAtStart; };
    const auto& loadingName = Constants::SceneName::LOADING;
    auto abandon = [] {
        const std::string& overlayName = Constants::SceneName::LOADING;
        if (engine::SceneManager::GetSceneByName(overlayName)) UnloadBundleScene(overlayName);
    };
    auto overlay = LoadBundleScene(loadingName, engine::LoadSceneMode::Additive);
    while (!overlay->isDone())
        co_await engine::WaitSecondsRealtime{OVERLAY_POLL};
    // A missing overlay does not stop the change; the bar and fade helpers do nothing when they
    // find no overlay controller.
    if (!overlay->succeeded()) engine::Log::Error("SceneController: no loading overlay: " + overlay->error());
    // The overlay's controller starts itself: empty bar, fade-in.
    co_await engine::WaitSecondsRealtime{OVERLAY_SHOWN_WAIT};
    // An instant load that came in meanwhile owns the scenes now: nothing of it may be unloaded.
    if (superseded()) {
        abandon();
        co_return;
    }

    engine::ContentHandle<std::string> unload;
    // With no recorded scene, or one already gone, the handle stays empty and the progress loop
    // below is skipped.
    if (!currentScene_.empty() && engine::SceneManager::GetSceneByName(currentScene_))
        unload = UnloadBundleScene(currentScene_);
    co_await engine::WaitSecondsRealtime{UNLOAD_START_WAIT};
    float progress = 0;
    // The loop also ends once the bar reaches half, so the new load can begin while the unload is
    // still finishing.
    while (unload && !unload->isDone() && progress < 0.5f) {
        co_await engine::WaitSecondsRealtime{OVERLAY_POLL};
        progress = UnloadPhaseProgress(progress, unload->percentComplete());
        ShowBar(progress);
    }

    // The waits above gave an instant load time to come in, so the check is repeated before
    // anything new is loaded.
    if (superseded()) {
        abandon();
        co_return;
    }
    auto load = LoadBundleScene(sceneName, engine::LoadSceneMode::Additive);
    while (!load->isDone()) {
        co_await engine::WaitSecondsRealtime{OVERLAY_POLL};
        // The moment of completion shows nothing: the bar may stop short of full before the fade.
        if (load->isDone()) break;
        ShowBar(LoadPhaseProgress(load->percentComplete()));
    }
    if (superseded()) {
        // An instant load took over while this scene was on its way: it must not stay beside that one.
        engine::Log::Warning("SceneController: " + sceneName +
                             " arrived after an instant load; it is unloaded");
        // Unloading goes by name. If the instant load has already finished with this same scene,
        // currentScene_ equals sceneName, and unloading would take that one away.
        if (load->succeeded() && engine::SceneManager::GetSceneByName(sceneName) &&
            sceneName != currentScene_)
            UnloadBundleScene(sceneName);
        abandon();
        co_return;
    }
    if (!load->succeeded()) {
        // Nothing is left to show under the overlay, which stays up with the log saying why.
        engine::Log::Error("SceneController: " + sceneName + " did not load: " + load->error());
        co_return;
    }
    currentScene_ = sceneName;
    engine::SceneManager::SetActiveScene(sceneName);
    FadeOutOverlay();
    // The overlay stays loaded until its fade has been seen; unloading it at once would cut the
    // fade off.
    co_await engine::WaitSecondsRealtime{OVERLAY_FADE_OUT_WAIT};
    if (engine::SceneManager::GetSceneByName(loadingName)) UnloadBundleScene(loadingName);
}

// Loads the new scene beside the old one and removes the old only after success, so a failed load
// leaves the player where they were. It shows no overlay and is not counted as a swap.
engine::Routine SceneController::ChangeFromBuiltInScene(std::string sceneName) {
    while (!canLoadScene)
        co_await engine::WaitSecondsRealtime{BUILT_IN_POLL};
    // No wait lies between the test and this line, so of several waiting routines only one gets
    // through.
    canLoadScene = false;
    // Read before the load, because SetActiveScene below changes the answer.
    const std::string previous = ActiveSceneName();
    auto load = LoadBundleScene(sceneName, engine::LoadSceneMode::Additive);
    while (!load->isDone())
        co_await engine::WaitSecondsRealtime{BUILT_IN_POLL};
    if (load->succeeded()) {
        currentScene_ = sceneName;
        engine::SceneManager::SetActiveScene(sceneName);
        // When both names match, unloading by name could remove the scene that was just loaded.
        if (!previous.empty() && previous != sceneName && engine::SceneManager::GetSceneByName(previous))
            engine::SceneManager::UnloadSceneAsync(previous);
    } else {
        engine::Log::Error("SceneController: " + sceneName + " did not load: " + load->error());
    }
    // Reopened after failure as well, or every later change from a built-in scene would wait
    // forever.
    canLoadScene = true;
}

// Same stages as the bundle swap, but the old and new scenes go through the scene manager and only
// the overlay is a bundle. The scene to leave is the active one, not currentScene_, and instant
// loads are not checked for.
engine::Routine SceneController::SwapBuiltInScenes(std::string sceneName) {
    while (!canLoadScene)
        co_await engine::WaitSecondsRealtime{BUILT_IN_POLL};
    canLoadScene = false;
    // Counted only once its turn has come, so time spent waiting for canLoadScene does not hold
    // back bundle requests.
    SwapCount counting(swaps_);
    const auto& loadingName = Constants::SceneName::LOADING;
    // Taken before the overlay is loaded, so that the name is that of the scene being left.
    const std::string previous = ActiveSceneName();
    auto overlay = LoadBundleScene(loadingName, engine::LoadSceneMode::Additive);
    while (!overlay->isDone())
        co_await engine::WaitSecondsRealtime{BUILT_IN_POLL};
    co_await engine::WaitSecondsRealtime{OVERLAY_SHOWN_WAIT};

    std::shared_ptr<engine::AsyncOperation> unload;
    if (!previous.empty() && engine::SceneManager::GetSceneByName(previous))
        unload = engine::SceneManager::UnloadSceneAsync(previous);
    co_await engine::WaitSecondsRealtime{UNLOAD_START_WAIT};
    float progress = 0;
    while (unload && !unload->isDone() && progress < 0.5f) {
        co_await engine::WaitSecondsRealtime{BUILT_IN_POLL};
        progress = UnloadPhaseProgress(progress, unload->progress());
        ShowBar(progress);
    }

    auto load = engine::SceneManager::LoadSceneAsync(sceneName, engine::LoadSceneMode::Additive);
    while (!load->isDone()) {
        co_await engine::WaitSecondsRealtime{BUILT_IN_POLL};
        if (load->isDone()) break;
        ShowBar(LoadPhaseProgress(load->progress()));
    }
    engine::SceneManager::SetActiveScene(sceneName);
    FadeOutOverlay();
    co_await engine::WaitSecondsRealtime{OVERLAY_FADE_OUT_WAIT};
    if (engine::SceneManager::GetSceneByName(loadingName)) UnloadBundleScene(loadingName);
    // Held until the overlay's unload has been requested, so the next waiting change does not
    // begin during this one's fade.
    canLoadScene = true;
}

} // namespace game
