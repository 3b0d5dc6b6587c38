// The island's camera service: timed moves and zooms of the map camera, edge scrolling for a drag near
// the screen's border, and the conversion of screen and world points to a fixed-pixel overlay canvas.
// One live controller: the first that registers, until it is destroyed.
#pragma once

#include "core/input/ViewCamera.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

namespace engine {
class Camera;
class GameObject;
class RectTransform;
class TouchCamera;
} // namespace engine

namespace game {

class CameraController : public engine::Component, public ViewCamera {
public:
    // A move to a point this near the controller does nothing.
    static constexpr float kMinMoveDistance = 0.1f;
    // Edge scrolling speed, world units per second.
    static constexpr float kEdgeScrollSpeed = 7.0f;
    static constexpr const char* kOverlayCanvasName = "Constant Pixel Canvas";

    // The island's map camera; the camera of the controller's own object when the scene sets none.
    engine::WeakRef<engine::Camera> cam;

    static CameraController* Instance() { return instance_.Get(); }
    engine::Camera* MainCamera() const override { return cam.Get(); }

    // Moves the camera over `go` (plus `offset`; the camera's depth plus offset.z) in `duration` seconds;
    // nothing for no object.
    void MoveTo(engine::GameObject* go, engine::Vector3 offset, float duration);
    void MoveTo(engine::GameObject* go, float duration) { MoveTo(go, {}, duration); }
    // Moves the camera over (p.x, p.y), keeping its depth.
    void MoveTo(engine::Vector3 p, float duration);
    // Tweens the camera's orthographic size; a move of the camera's node does not stop it.
    void Zoom(float size, float duration);
    // Scrolls the camera toward `direction` for this frame only.
    void MoveByDirection(engine::Vector2 direction);

    // A screen point on the overlay canvas (pixels, z 0).
    engine::Vector3 ScreenToOverlay(engine::Vector3 screenPoint);
    engine::Vector3 WorldToOverlay(engine::Vector3 worldPoint);

    void Awake() override;
    // Edge scrolling runs after the rest of the frame's work.
    int ExecutionOrder() const override { return 1000; }
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void MoveCamera(engine::Vector3 target, float duration);
    engine::TouchCamera* TouchCamera();
    engine::RectTransform& OverlayRect();

    static inline engine::WeakRef<CameraController> instance_;
    bool shouldMove_ = false;
    engine::Vector2 direction_;
    engine::WeakRef<engine::TouchCamera> touchCamera_;
    engine::WeakRef<engine::GameObject> overlayRect_;
};

} // namespace game
