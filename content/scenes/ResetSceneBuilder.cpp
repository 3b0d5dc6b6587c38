// The "Reset" scene: a plain screen whose component loads island 1 once it is the only scene.
#include "content/scenes/ResetSceneBuilder.h"

#include "content/scenes/SceneParts.h"
#include "core/scenes/ResetScene.h"
#include "engine/scene/Engine.h"

namespace game {

void RegisterResetScene() {
    using namespace sceneparts;
    engine::Engine::Current().RegisterScene("Reset", [] {
        auto* canvas = OverlayCanvas("ResetCanvas", nullptr, 0);
        Panel("Background", canvas, engine::Color(0.36f, 0.72f, 0.86f, 1));
        canvas->AddComponent<ResetScene>()->autoLoad = true;
    });
}

} // namespace game
