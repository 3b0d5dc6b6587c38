// Back to island 1 from its saved file.
#include "core/scenes/ResetScene.h"

#include "core/container/ManagerContainer.h"
#include "core/ids/Constants.h"
#include "core/scenes/SceneController.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/save/DataController.h"
#include "data/save/PlayerPrefController.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneManager.h"

namespace game {

// Makes island 1 the current map, reloads its data and asks for its scene. With autoLoad set this
// happens by itself once fewer than two scenes are loaded, checked every frame; otherwise it waits
// for a call to OnClick.
void ResetScene::Start() {
    StartCoroutine(AutoLoad());
}

engine::Routine ResetScene::AutoLoad() {
    if (!autoLoad) co_return;
    while (engine::SceneManager::sceneCount() >= 2)
        co_await engine::NextFrame{};
    OnClick();
}

void ResetScene::OnClick() {
    PlayerPrefController::SetCurrentMap(1);
    DataController* data = ManagerContainer::FindManager<DataController>();
    if (data) {
        // The data is replaced before the scene is requested, so the island starts from it. A
        // missing manager is only logged, and the scene change still goes ahead.
        DataWrapperInfo::SetCurrentMap(data->LoadMapData(1, false));
    } else {
        engine::Log::Error("ResetScene: no saved-data manager; island 1 keeps its loaded state");
    }
    if (auto* scenes = SceneController::Instance()) {
        scenes->LoadScene(Constants::SceneName::GetMapName(1), true, true);
    } else {
        engine::Log::Error("ResetScene: no scene controller to load the first island");
    }
}

} // namespace game
