// The camera gestures: a one-finger drag pans, a two-finger pinch zooms.
#include "engine/world2d/TouchInputController.h"

#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/world2d/Camera.h"
#include "engine/world2d/TouchCamera.h"

#include <vector>

namespace engine {

void TouchInputController::Reset() {
    dragFinger_ = -1;
    dragging_ = false;
    pinchFingers_[0] = pinchFingers_[1] = -1;
    pinchLastSpan_ = 0;
}

void TouchInputController::Update() {
    auto* touchCamera = gameObject()->GetComponent<TouchCamera>();
    Camera* camera = touchCamera != nullptr ? touchCamera->cam() : nullptr;
    if (camera == nullptr || !touchCamera->enabled()) {
        Reset();
        return;
    }
    const InputService& input = Engine::Current().Service<InputService>();
    std::vector<Touch> fingers;
    for (const Touch& touch : Input::touches()) {
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) continue;
        if (input.TouchTakenByInterface(touch.fingerId)) continue;
        fingers.push_back(touch);
    }

    if (fingers.size() >= 2) {
        dragFinger_ = -1;
        dragging_ = false;
        const Vector2 a = fingers[0].position;
        const Vector2 b = fingers[1].position;
        const float span = Vector2::Distance(a, b);
        const bool same = pinchFingers_[0] == fingers[0].fingerId && pinchFingers_[1] == fingers[1].fingerId;
        if (same && pinchLastSpan_ > 0 && span > 0) touchCamera->Zoom(span / pinchLastSpan_, (a + b) * 0.5f);
        pinchFingers_[0] = fingers[0].fingerId;
        pinchFingers_[1] = fingers[1].fingerId;
        pinchLastSpan_ = span;
        return;
    }
    pinchFingers_[0] = pinchFingers_[1] = -1;
    pinchLastSpan_ = 0;
    if (fingers.empty()) {
        dragFinger_ = -1;
        dragging_ = false;
        return;
    }

    const Touch& finger = fingers[0];
    if (finger.fingerId != dragFinger_) {
        // A new finger, or the one left over from a pinch: it starts from where it is now.
        dragFinger_ = finger.fingerId;
        dragging_ = false;
        dragStart_ = dragLast_ = finger.position;
        return;
    }
    if (!dragging_ && Vector2::Distance(finger.position, dragStart_) >= dragStartDistance) dragging_ = true;
    if (dragging_ && finger.position != dragLast_) {
        const Vector3 from = camera->ScreenToWorldPoint(dragLast_);
        const Vector3 to = camera->ScreenToWorldPoint(finger.position);
        touchCamera->Pan({from.x - to.x, from.y - to.y});
    }
    // Until the drag starts the last point stays the press, so the first pan covers the whole way.
    if (dragging_) dragLast_ = finger.position;
}

} // namespace engine
