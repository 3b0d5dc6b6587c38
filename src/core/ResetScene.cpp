// Back to island 1 from its saved file.
#include "core/ResetScene.h"

#include "core/Constants.h"
#include "core/ManagerContainer.h"
#include "core/SceneController.h"
#include "data/DataController.h"
#include "data/DataWrapperInfo.h"
#include "data/PlayerPrefController.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"

namespace game {

// Start launches a routine that does nothing unless autoLoad is set; otherwise it waits and then
// takes the same path as a click. OnClick selects map 1, puts its loaded data in place and then
// asks for its scene.
void ResetScene::Start() {
    StartCoroutine(AutoLoad());
}

engine::Routine ResetScene::AutoLoad() {
    if (!autoLoad) co_return;
    // Checked once a frame, so the reset does not begin while a second scene is still loaded.
    while (engine::SceneManager::sceneCount() >= 2)
        co_await engine::NextFrame{};
    OnClick();
}

void ResetScene::OnClick() {
    PlayerPrefController::SetCurrentMap(1);
    DataController* data = ManagerContainer::FindManager<DataController>();
    if (data) {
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
