// What every tap-driven component asks about the pointer: whether this release is a click, whether the
// finger is held, which touch shapes and which interface elements lie under it; and the touch blockers,
// the one switch of the player's camera control. Scene service: one live instance, reached through
// Instance(); it sits on the map camera's object beside the touch camera and its input controller.
#pragma once

#include "core/container/SceneService.h"
#include "engine/math/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/events/RaycastResult.h"

#include <memory>
#include <vector>

namespace engine {
class Collider2D;
class GameObject;
class PointerEventData;
class TouchCamera;
class TouchInputController;
} // namespace engine

namespace game {

class TouchInputHelper : public SceneService<TouchInputHelper> {
public:
    // A release counts as a click within this much game time of the press; a finger still down after it
    // is held. Either way the pointer must stay nearer than kClickDistance pixels to the press.
    static constexpr float kClickTime = 0.2f;
    static constexpr float kClickDistance = 5.0f;

    // Where and when the primary pointer last went down (pixels; game seconds).
    static inline engine::Vector3 mouseDownPos;
    static inline float touchTimeStamp = 0;

    // The current blockers, each at most once.
    std::vector<engine::WeakRef<engine::GameObject>> touchBlocker;

    // Stamps the press before the other components of the frame read it.
    int ExecutionOrder() const override { return -100; }
    void Update() override;

    // Both read the pointer as it is now: ask in the release (or hold) frame.
    static bool IsClick();
    static bool IsHoldingFinger();

    engine::TouchCamera* TouchCamera() const;
    // Appends the object unless it is listed; the camera control is on exactly when the list is empty.
    void SubscribeTouchBlocker(engine::GameObject* blocker);
    // Removes the object (an unlisted one changes nothing but the refresh); the same rule follows.
    void UnsubscribeTouchBlocker(engine::GameObject* blocker);
    // Whether any live blocker is listed.
    bool HasTouchBlocker() const;

    // Every touch shape under the pointer, front-most first, as the map camera sees it; kept until the
    // next call. Empty without a camera controller.
    const std::vector<engine::Collider2D*>& GetAllRaycastHit();
    // Every interface element under the pointer, front first. Always the same list: a caller that keeps
    // it sees it change at the next call.
    const std::vector<engine::RaycastResult>& GetRaycastUIHit();

protected:
    void OnRegistration() override;

private:
    void RefreshCameraControl();

    engine::WeakRef<engine::TouchInputController> touchInputController_;
    engine::WeakRef<engine::TouchCamera> touchCamera_;
    std::shared_ptr<engine::PointerEventData> pointer_;
    std::vector<engine::RaycastResult> hitsUI_;
    std::vector<engine::Collider2D*> hits_;
};

} // namespace game
