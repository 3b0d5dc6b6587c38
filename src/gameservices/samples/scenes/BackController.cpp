// A sample scene's way back to the hub.
#include "gameservices/samples/scenes/BackController.h"

#include "engine/scene/SceneManager.h"
#include "gameservices/samples/scenes/SampleScenes.h"

namespace Vorn::Samples {

void BackController::Start() {
    if (engine::Button* button = btnBack.Get())
        button->onClick.AddListener([] { engine::SceneManager::LoadScene(SampleScenes::MAIN); }, Lifetime());
}

} // namespace Vorn::Samples
