// Performs every change of scene: the overlay swap between bundle scenes with its loading bar, the direct
// change from the boot scene, and loading a scene as the only one.
#pragma once

#include "core/container/SceneService.h"
#include "core/frame/SceneLoader.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Routine.h"
#include "engine/services/ContentRequest.h"

#include <functional>
#include <string>

namespace game {

// It is the kernel's scene loader while it lives.
class SceneController : public SceneService<SceneController>, public SceneLoader {
public:
    // Real-time polling intervals and waits of the scene changes.
    static constexpr double OVERLAY_POLL = 0.06;
    static constexpr double BUILT_IN_POLL = 0.1;
    static constexpr double OVERLAY_SHOWN_WAIT = 0.4;
    static constexpr double UNLOAD_START_WAIT = 0.1;
    static constexpr double OVERLAY_FADE_OUT_WAIT = 1.0;

    // The scene requests of the bundle system; tests replace them to control progress.
    using LoadRequest =
        std::function<engine::ContentHandle<std::string>(const std::string&, engine::LoadSceneMode)>;
    using UnloadRequest = std::function<engine::ContentHandle<std::string>(const std::string&)>;
    static void SetBundleSceneRequests(LoadRequest load, UnloadRequest unload);
    static void UseRemoteContentScenes();

    // The bar during the unload phase: grows by at most one poll step and never passes half the unload.
    static float UnloadPhaseProgress(float progress, float unloadCompletion);
    // The bar during the load phase: never below one half.
    static float LoadPhaseProgress(float loadCompletion) { return (loadCompletion + 1) * 0.5f; }

    // Starts a change of scene; the flags say whether the current and the next scene come from bundles.
    // Current from bundles and next built in: nothing happens. An overlay swap asked while a swap runs is
    // dropped when it goes to the same scene, and otherwise starts once the running one has ended.
    void LoadScene(const std::string& sceneName, bool isCurrentAddressable = true,
                   bool isNextAddressable = true) override;
    // Loads the bundle scene as the only one (survivors excepted), active once loaded; remembered as the
    // current scene.
    void LoadSceneInstantly(const std::string& sceneName) override;
    const std::string& currentScene() const { return currentScene_; }

    // The lock of the changes from a built-in scene.
    bool canLoadScene = true;
    // An overlay swap is running (tools and tests ask; callers start one at a time).
    bool isSwapping() const { return swaps_ > 0; }

    void Update() override;
    void OnDestroy() override;

protected:
    void OnRegistration() override;

private:
    engine::Routine SwapBundleScenes(std::string sceneName);
    engine::Routine ChangeFromBuiltInScene(std::string sceneName);
    engine::Routine SwapBuiltInScenes(std::string sceneName);

    std::string currentScene_;
    int swaps_ = 0;
    std::string swapTarget_; // of the overlay swap that runs
    std::string queuedSwap_; // asked while it ran
    // Raised by every instant load: an overlay swap that started before it gives way instead of bringing
    // its scene in beside the instant one.
    int instantLoads_ = 0;
};

} // namespace game
