// The camera follower's frame.
#include "progression/tutorial/FollowCameraTut.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/world2d/Camera.h"
#include "world/camera/CameraController.h"

namespace game {

// Writes the camera's position plus the offset, depth included, over the content's own; with no
// camera the content stays where it was.
void FollowCameraTut::LateUpdate() {
    const CameraController* camera = CameraController::Instance();
    if (camera == nullptr) return;
    transform().SetPosition(camera->transform().position() + offset);
}

} // namespace game
