// The canvas's camera, assigned when the step shows and after every scene unload while it does.
#include "progression/tutorial/TutorialCameraAssign.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/world2d/Camera.h"

namespace game {

void TutorialCameraAssign::OnEnable() {
    AssignMainCamera();
    if (unloaded_ == 0)
        unloaded_ = engine::Engine::Current().sceneUnloaded().Subscribe(
            [this](const std::string&) { AssignMainCamera(); }, Lifetime());
}

void TutorialCameraAssign::OnDisable() {
    if (unloaded_ != 0) engine::Engine::Current().sceneUnloaded().Unsubscribe(unloaded_);
    unloaded_ = 0;
}

void TutorialCameraAssign::AssignMainCamera() {
    if (auto* canvas = gameObject()->GetComponent<engine::Canvas>())
        canvas->worldCamera = engine::Camera::main();
}

} // namespace game
