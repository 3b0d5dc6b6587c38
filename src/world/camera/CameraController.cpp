// Camera moves with their touch blocker, zooms, edge scrolling and the overlay conversion.
#include "world/camera/CameraController.h"

#include "core/input/TouchInputHelper.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Screen.h"
#include "engine/scene/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/RectTransformUtility.h"
#include "engine/world2d/Camera.h"
#include "engine/world2d/TouchCamera.h"

#include <algorithm>

namespace game {

// Drives the map camera and converts points for the overlay canvas. The first controller to wake
// claims the shared instance and registers as the view camera; later ones leave both alone while
// it lives. Moves and zooms are tweens that run on their own once started, and a move also blocks
// touches until it completes. Edge scrolling is instead a request that MoveByDirection leaves for
// the next LateUpdate, so a caller repeats it each frame to keep scrolling.
void CameraController::Awake() {
    if (instance_.Get() == nullptr) instance_ = this;
    if (cam.Get() == nullptr) cam = gameObject()->GetComponent<engine::Camera>();
    if (instance_.Get() == this) ViewCamera::Slot().Register(this, this);
}

// Only the live instance clears the shared reference, so destroying a spare controller leaves the
// live one in place. The overlay is an object of its own, hence the explicit destroy.
void CameraController::OnDestroy() {
    if (instance_.Get() == this) instance_.Reset();
    ViewCamera::Slot().Withdraw(this);
    if (engine::GameObject* overlay = overlayRect_.Get()) engine::Object::Destroy(overlay);
}

engine::TouchCamera* CameraController::TouchCamera() {
    if (touchCamera_.Get() == nullptr)
        if (TouchInputHelper* helper = TouchInputHelper::Instance()) touchCamera_ = helper->TouchCamera();
    return touchCamera_.Get();
}

void CameraController::MoveTo(engine::GameObject* go, engine::Vector3 offset, float duration) {
    engine::Camera* camera = cam.Get();
    if (go == nullptr || camera == nullptr) return;
    const engine::Vector3 p = go->transform().position();
    // The object's own z is ignored: object (4, 2, 3), offset (0, 1, 0) and camera depth -10 give
    // the target (4, 3, -10).
    MoveCamera({p.x + offset.x, p.y + offset.y, camera->transform().position().z + offset.z}, duration);
}

void CameraController::MoveTo(engine::Vector3 p, float duration) {
    engine::Camera* camera = cam.Get();
    if (camera == nullptr) return;
    MoveCamera({p.x, p.y, camera->transform().position().z}, duration);
}

void CameraController::MoveCamera(engine::Vector3 target, float duration) {
    engine::Camera* camera = cam.Get();
    // The early return comes before the blocker is taken, since no tween would follow to release
    // it.
    if (engine::Vector3::Distance(target, transform().position()) < kMinMoveDistance) return;
    TouchInputHelper* helper = TouchInputHelper::Instance();
    if (helper != nullptr) helper->SubscribeTouchBlocker(gameObject());
    engine::Transform& node = camera->transform();
    // A move cut short does not complete: its blocker stays until the move that replaced it ends.
    engine::Tweens::Kill(node);
    engine::WeakRef<CameraController> self(this);
    engine::Tweens::Move(node, target, duration).SetEase(engine::Ease::OutCubic).OnComplete([self] {
        CameraController* controller = self.Get();
        if (controller == nullptr) return;
        if (TouchInputHelper* touch = TouchInputHelper::Instance())
            touch->UnsubscribeTouchBlocker(controller->gameObject());
    });
}

// Starts from the size the camera has now. No touch blocker is taken, so a zoom alone does not
// hold back input.
void CameraController::Zoom(float size, float duration) {
    engine::Camera* camera = cam.Get();
    if (camera == nullptr) return;
    // Keyed by the camera component, not its node: camera moves stop the node's tweens only.
    engine::Tweens::To<float>(
        camera, "orthographicSize", [camera] { return camera->orthographicSize; },
        [camera](const float& v) { camera->orthographicSize = v; }, size, duration)
        .SetEase(engine::Ease::OutCubic);
}

void CameraController::MoveByDirection(engine::Vector2 direction) {
    shouldMove_ = true;
    direction_ = direction;
}

void CameraController::LateUpdate() {
    if (!shouldMove_) return;
    // Cleared before the camera check, so a request that finds no camera is dropped, not kept for
    // later.
    shouldMove_ = false;
    engine::Camera* camera = cam.Get();
    if (camera == nullptr) return;
    const float length = direction_.Magnitude();
    // Only the direction counts, not its length: (3, 4) becomes (0.6, 0.8), and a 0.02 second
    // frame moves 0.14 units, or (0.084, 0.112). A near-zero vector gives no movement instead of a
    // division by zero.
    const engine::Vector2 unit = length > 1e-5f ? direction_ / length : engine::Vector2{};
    const float step = kEdgeScrollSpeed * static_cast<float>(engine::Time::deltaTime());
    engine::Transform& node = camera->transform();
    node.localPosition += engine::Vector3{unit.x * step, unit.y * step, 0};
    // The touch camera sits on the camera's own object: its clamp is the one the player's drags get.
    if (engine::TouchCamera* touch = TouchCamera()) touch->ClampToBoundaries();
}

engine::RectTransform& CameraController::OverlayRect() {
    if (engine::GameObject* existing = overlayRect_.Get()) return engine::RectTransform::Of(existing);
    auto* overlay = engine::GameObject::Create(kOverlayCanvasName);
    engine::RectTransform& rect = engine::RectTransform::Of(overlay);
    overlay->AddComponent<engine::Canvas>()->renderMode = engine::RenderMode::ScreenSpaceOverlay;
    overlay->AddComponent<engine::CanvasScaler>()->uiScaleMode =
        engine::CanvasScaler::ScaleMode::ConstantPixelSize;
    overlayRect_ = overlay;
    return rect;
}

// The local point is measured from the middle of the canvas; adding half the screen moves the
// origin to the corner, so on a 1920 x 1080 screen local (0, 0) becomes (960, 540).
engine::Vector3 CameraController::ScreenToOverlay(engine::Vector3 screenPoint) {
    engine::Vector2 local;
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(OverlayRect(), screenPoint.XY(), local);
    return {local.x + static_cast<float>(engine::Screen::width() / 2),
            local.y + static_cast<float>(engine::Screen::height() / 2), 0};
}

engine::Vector3 CameraController::WorldToOverlay(engine::Vector3 worldPoint) {
    engine::Camera* camera = cam.Get();
    if (camera == nullptr) return ScreenToOverlay(worldPoint);
    return ScreenToOverlay(camera->WorldToScreenPoint(worldPoint));
}

} // namespace game
