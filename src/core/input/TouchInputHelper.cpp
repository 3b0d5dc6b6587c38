// The pointer questions and the touch blockers.
#include "core/input/TouchInputHelper.h"

#include "core/input/ViewCamera.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/PointerEventData.h"
#include "engine/world2d/Camera.h"
#include "engine/world2d/Physics2D.h"
#include "engine/world2d/TouchCamera.h"
#include "engine/world2d/TouchInputController.h"

#include <algorithm>

namespace game {

namespace {
// Answers pointer questions from one recorded press and switches the camera control by a list of
// blockers. Update stores the position and game time of the press in statics, and the click and
// hold tests compare the present pointer and clock with them. Blockers are weak references, and a
// change to the list leads to a refresh that enables or disables both camera components. The two
// hit queries refill member lists, so a result lasts until the same query runs again.
float PressDistance() {
    const engine::Vector3 now = engine::Input::mousePosition();
    return engine::Vector2::Distance(now.XY(), TouchInputHelper::mouseDownPos.XY());
}
float SincePress() {
    return static_cast<float>(engine::Time::time()) - TouchInputHelper::touchTimeStamp;
}
} // namespace

// Both components are looked up on this object; one that is missing is skipped when the control is
// refreshed.
void TouchInputHelper::OnRegistration() {
    touchInputController_ = gameObject()->GetComponent<engine::TouchInputController>();
    touchCamera_ = gameObject()->GetComponent<engine::TouchCamera>();
    // The stamps belong to the running game clock: a press seen by an earlier engine of the same process
    // (a second headless run) must not count against this one's clock.
    mouseDownPos = {};
    touchTimeStamp = 0;
}

void TouchInputHelper::Update() {
    // True when the listed blockers have all been destroyed. Without this check the camera would
    // stay off until somebody subscribed or unsubscribed.
    if (!touchBlocker.empty() && !HasTouchBlocker()) RefreshCameraControl();
    if (!engine::Input::GetMouseButtonDown(0)) return;
    touchTimeStamp = static_cast<float>(engine::Time::time());
    mouseDownPos = engine::Input::mousePosition();
}

// Pressed at 10.00 s and released at 10.15 s, 3 pixels away: 0.15 < 0.2 and 3 < 5, so it is a
// click. At exactly 0.2 s it counts as a hold instead.
bool TouchInputHelper::IsClick() {
    return SincePress() < kClickTime && PressDistance() < kClickDistance;
}

bool TouchInputHelper::IsHoldingFinger() {
    return SincePress() >= kClickTime && PressDistance() < kClickDistance;
}

engine::TouchCamera* TouchInputHelper::TouchCamera() const {
    return touchCamera_.Get();
}

void TouchInputHelper::SubscribeTouchBlocker(engine::GameObject* blocker) {
    if (blocker != nullptr && std::none_of(touchBlocker.begin(), touchBlocker.end(),
                                           [blocker](const auto& entry) { return entry.Get() == blocker; }))
        touchBlocker.emplace_back(blocker);
    // Runs for a null or already listed blocker too, which also clears out dead entries.
    RefreshCameraControl();
}

void TouchInputHelper::UnsubscribeTouchBlocker(engine::GameObject* blocker) {
    std::erase_if(touchBlocker, [blocker](const auto& entry) { return entry.Get() == blocker; });
    RefreshCameraControl();
}

bool TouchInputHelper::HasTouchBlocker() const {
    return std::any_of(touchBlocker.begin(), touchBlocker.end(),
                       [](const auto& entry) { return entry.Get() != nullptr; });
}

void TouchInputHelper::RefreshCameraControl() {
    // A blocker destroyed without removing itself would lock the camera for good: it counts as gone.
    std::erase_if(touchBlocker, [](const auto& entry) { return entry.Get() == nullptr; });
    // Read after the dead entries are erased, so they cannot keep the camera off.
    const bool free = touchBlocker.empty();
    if (auto* controller = touchInputController_.Get()) controller->SetEnabled(free);
    if (auto* camera = touchCamera_.Get()) camera->SetEnabled(free);
}

const std::vector<engine::Collider2D*>& TouchInputHelper::GetAllRaycastHit() {
    // Cleared before the camera test, so a missing camera gives an empty list and not the previous
    // hits.
    hits_.clear();
    const ViewCamera* view = ViewCamera::Slot().Get();
    engine::Camera* camera = view != nullptr ? view->MainCamera() : nullptr;
    if (camera == nullptr) return hits_;
    const engine::Vector3 world = camera->ScreenToWorldPoint(engine::Input::mousePosition());
    engine::Physics2D::OverlapPointAll(world.XY(), hits_);
    return hits_;
}

const std::vector<engine::RaycastResult>& TouchInputHelper::GetRaycastUIHit() {
    // Created on first use and then reused; only the position is renewed for each query.
    if (!pointer_) pointer_ = std::make_shared<engine::PointerEventData>();
    pointer_->position = engine::Input::mousePosition().XY();
    hitsUI_.clear();
    engine::EventSystem::Current().RaycastAll(*pointer_, hitsUI_);
    return hitsUI_;
}

} // namespace game
