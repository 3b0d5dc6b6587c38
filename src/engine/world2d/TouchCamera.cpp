// Panning, zooming and the boundary clamp of the map camera.
#include "engine/world2d/TouchCamera.h"

#include "engine/scene/GameObject.h"
#include "engine/world2d/Camera.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Moves the map camera through its own object's transform, so depth passes through untouched and
// each move ends in one clamp. Zoom changes the orthographic size, measures how far the world
// point under the focus slid, and hands that difference to Pan. The clamp treats x and y
// separately and needs the camera only when the whole view must fit.
Camera* TouchCamera::cam() const {
    return gameObject()->GetComponent<Camera>();
}

void TouchCamera::Pan(Vector2 worldDelta) {
    Transform& node = transform();
    const Vector3 p = node.position();
    node.SetPosition({p.x + worldDelta.x, p.y + worldDelta.y, p.z});
    ClampToBoundaries();
}

void TouchCamera::Zoom(float factor, Vector2 screenFocus) {
    Camera* camera = cam();
    // Written as a negated test so that NaN is turned away along with zero and negative factors.
    if (camera == nullptr || !(factor > 0) || !std::isfinite(factor)) return;
    const Vector3 before = camera->ScreenToWorldPoint(screenFocus);
    const float low = std::min(minZoom, maxZoom);
    const float high = std::max(minZoom, maxZoom);
    camera->orthographicSize = std::clamp(camera->orthographicSize / factor, low, high);
    const Vector3 after = camera->ScreenToWorldPoint(screenFocus);
    // If the focus read x 12 before and 11 after, the camera moves by +1; the clamp inside Pan may
    // cut that short at a boundary.
    Pan({before.x - after.x, before.y - after.y});
}

void TouchCamera::OnEnable() {
    if (boundariesHoldView) ClampToBoundaries();
}

namespace {
// The centre's place in [low, high] with `half` kept free on each side; the middle when there is no room.
float ClampInside(float value, float low, float high, float half) {
    // With bounds -10 and 10, a half of 4 allows -6 to 6, while a half of 12 gives 0. Without this
    // branch std::clamp could get a lower bound above its upper one, which is undefined.
    if (high - low <= 2 * half) return (low + high) / 2;
    return std::clamp(value, low + half, high - half);
}
} // namespace

void TouchCamera::ClampToBoundaries() {
    Transform& node = transform();
    const Vector3 p = node.position();
    const Camera* camera = boundariesHoldView ? cam() : nullptr;
    const float halfHeight = camera != nullptr ? std::max(camera->orthographicSize, 0.0f) : 0;
    const float halfWidth = camera != nullptr ? halfHeight * camera->aspect() : 0;
    const float x = ClampInside(p.x, std::min(boundaryMin.x, boundaryMax.x),
                                std::max(boundaryMin.x, boundaryMax.x), halfWidth);
    const float y = ClampInside(p.y, std::min(boundaryMin.y, boundaryMax.y),
                                std::max(boundaryMin.y, boundaryMax.y), halfHeight);
    if (x != p.x || y != p.y) node.SetPosition({x, y, p.z});
}

} // namespace engine
