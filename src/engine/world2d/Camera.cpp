// Orthographic projection: one world unit is pixelHeight / (2 x size) pixels on both axes.
#include "engine/world2d/Camera.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Screen.h"
#include "engine/world2d/RenderWorld.h"

#include <algorithm>

namespace engine {

// Registers enabled cameras with the engine's RenderWorld and converts points between pixels,
// viewport fractions and world units. OnEnable and OnDisable maintain the list that main and
// allCameras read, so both come back empty while no engine is current. The conversions share the
// Screen size and SafeSize, and those that reach the world also use the object's position, so each
// direction undoes the other up to rounding.
Camera* Camera::main() {
    if (!Engine::HasCurrent()) return nullptr;
    for (Camera* camera : Engine::Current().Service<RenderWorld>().cameras()) {
        if (camera->gameObject()->CompareTag("MainCamera")) return camera;
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    if (!Engine::HasCurrent()) return {};
    return Engine::Current().Service<RenderWorld>().cameras();
}

void Camera::OnEnable() {
    Engine::Current().Service<RenderWorld>().AddCamera(this);
}

void Camera::OnDisable() {
    // Unlike OnEnable, this accepts that there may be no RenderWorld; then there is no list to
    // leave.
    if (auto* world = Engine::Current().FindService<RenderWorld>()) world->RemoveCamera(this);
}

int Camera::pixelWidth() const {
    return Screen::width();
}
int Camera::pixelHeight() const {
    return Screen::height();
}
float Camera::aspect() const {
    // Both casts matter: integer division would turn 1920 / 1080 into 1.
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

// A zero or negative size would divide by zero; the view never collapses below a small size.
float Camera::SafeSize() const {
    return std::max(orthographicSize, kMinOrthographicSize);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Vector3 c = transform().position();
    // With size 5 and a height of 1000 pixels this is 0.01, so pixel row 750 lies 2.5 units above
    // the camera.
    const float unitsPerPixel = 2 * SafeSize() / static_cast<float>(pixelHeight());
    return {c.x + (screen.x - pixelWidth() * 0.5f) * unitsPerPixel,
            c.y + (screen.y - pixelHeight() * 0.5f) * unitsPerPixel, c.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 c = transform().position();
    const float pixelsPerUnit = static_cast<float>(pixelHeight()) / (2 * SafeSize());
    return {(world.x - c.x) * pixelsPerUnit + pixelWidth() * 0.5f,
            (world.y - c.y) * pixelsPerUnit + pixelHeight() * 0.5f, world.z - c.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    return {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()),
            screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    return {viewport.x * static_cast<float>(pixelWidth()), viewport.y * static_cast<float>(pixelHeight()),
            viewport.z};
}

Bounds Camera::ViewBounds() const {
    const float h = SafeSize();
    // SafeSize is half the height, hence the doubling: size 5 at aspect 2 shows 20 by 10 units.
    return {transform().position(), {2 * h * aspect(), 2 * h, 0}};
}

} // namespace engine
