// The point follower's frame.
#include "progression/tutorial/FollowPositionTut.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/world2d/Camera.h"
#include "world/camera/CameraController.h"

namespace game {

// Joins the scene's x and y to the content's present z, so `position.z` is not read, then places
// the result directly or through the camera; without one, overlay content stays put.
void FollowPositionTut::LateUpdate() {
    const float ownZ = transform().position().z;
    const engine::Vector3 point{position.x, position.y, ownZ};
    if (!isCanvasOverlay) {
        transform().SetPosition(point);
        return;
    }
    CameraController* camera = CameraController::Instance();
    if (camera == nullptr) return;
    transform().SetPosition(camera->WorldToOverlay(point));
}

} // namespace game
