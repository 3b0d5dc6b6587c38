// The scale that follows the camera's zoom.
#include "world/camera/ZoomByCamera.h"

#include "engine/scene/GameObject.h"
#include "engine/world2d/Camera.h"
#include "world/camera/CameraController.h"

namespace game {

// Each Update sets a uniform scale of orthographic size over kReferenceSize, so a size of 10 gives
// scale 2; with no camera the last scale stays.
void ZoomByCamera::Update() {
    CameraController* controller = CameraController::Instance();
    const engine::Camera* camera = controller != nullptr ? controller->MainCamera() : nullptr;
    if (camera == nullptr) return;
    const float s = camera->orthographicSize / kReferenceSize;
    transform().localScale = {s, s, s};
}

} // namespace game
