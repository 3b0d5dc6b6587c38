// The sickle's icon: its drag and its sweeps.
#include "objects/sickle/SickleIcon.h"

#include "core/input/TouchInputHelper.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/world2d/Camera.h"
#include "engine/world2d/Collider2D.h"
#include "objects/minerals/ExplodeRange.h"
#include "objects/minerals/Mineral.h"
#include "objects/sickle/SickleController.h"
#include "world/camera/CameraController.h"

#include <algorithm>
#include <vector>

namespace game {

// Turns a press that leaves the icon into a drag that harvests minerals under the pointer. OnDown
// notes the press, and OnExit starts the drag only if that press is still held. From then on
// Update follows the pointer, calls Sweep at intervals and ends the drag through StopDragging. The
// catcher image and the touch blocker change together: catcher off and blocker on while dragging,
// the reverse at rest.
bool SickleIcon::CanSweep(const Mineral& mineral) {
    if (!ExplodeRange::IsEnergyHarvestable(mineral)) return false;
    return DataWrapperItem::Energy() >= ExplodeRange::EnergyCost(mineral);
}

void SickleIcon::Sweep() {
    TouchInputHelper* helper = TouchInputHelper::Instance();
    if (helper == nullptr) return;
    // Taken first: a harvest brings successors (and their shapes) onto the map.
    std::vector<engine::WeakRef<Mineral>> under;
    for (engine::Collider2D* hit : helper->GetAllRaycastHit()) {
        Mineral* mineral = hit != nullptr ? hit->gameObject()->GetComponentInParent<Mineral>() : nullptr;
        if (mineral == nullptr) continue;
        // A mineral with several colliders under the pointer is hit several times but listed once,
        // so that one sweep harvests it at most once.
        if (std::none_of(under.begin(), under.end(), [&](const auto& seen) { return seen.Get() == mineral; }))
            under.emplace_back(mineral);
    }
    for (const auto& entry : under) {
        Mineral* mineral = entry.Get();
        // Checked again for each entry, because harvesting an earlier one may have removed or
        // hidden this mineral or changed the player's energy. With 4 energy left, a mineral
        // costing 6 is skipped and the loop goes on to cheaper ones.
        if (mineral == nullptr || !mineral->gameObject()->activeInHierarchy() || !CanSweep(*mineral))
            continue;
        mineral->CompleteHarvestResource(false);
    }
}

void SickleIcon::OnEnable() {
    isActive = false;
    isMouseDown = false;
    if (engine::GameObject* catcher = invisibleRaycastImage.Get()) catcher->SetActive(true);
}

// Being switched off in the middle of a drag never reaches StopDragging, so the blocker is
// released here too.
void SickleIcon::OnDisable() {
    if (TouchInputHelper* helper = TouchInputHelper::Instance())
        helper->UnsubscribeTouchBlocker(gameObject());
}

void SickleIcon::OnDown() {
    isMouseDown = true;
}

void SickleIcon::OnUpAsButton() {
    isMouseDown = false;
}

void SickleIcon::OnExit() {
    if (!isMouseDown) return;
    isMouseDown = false;
    if (engine::GameObject* catcher = invisibleRaycastImage.Get()) catcher->SetActive(false);
    isActive = true;
    // Zero makes the first dragging frame sweep at once.
    countDown = 0;
    engine::Tweens::Kill(transform());
    if (TouchInputHelper* helper = TouchInputHelper::Instance()) helper->SubscribeTouchBlocker(gameObject());
}

void SickleIcon::StopDragging() {
    if (engine::GameObject* catcher = invisibleRaycastImage.Get()) catcher->SetActive(true);
    isActive = false;
    if (TouchInputHelper* helper = TouchInputHelper::Instance())
        helper->UnsubscribeTouchBlocker(gameObject());
    engine::Tweens::Move(transform(), SickleController::RestingPlace(), RETURN_SECONDS)
        .SetEase(engine::Ease::Linear);
}

void SickleIcon::Update() {
    if (!isActive) return;
    // The second test also ends a drag whose release frame was not seen by this Update.
    if (engine::Input::GetMouseButtonUp(0) || !engine::Input::GetMouseButton(0)) {
        StopDragging();
        return;
    }
    if (CameraController* camera = CameraController::Instance())
        transform().SetPosition(camera->ScreenToOverlay(engine::Input::mousePosition()));
    if (countDown > 0) {
        --countDown;
        return;
    }
    // With SWEEP_EVERY at 6 this stores 5: the next five frames count down to 0 and the sixth
    // sweeps.
    countDown = SWEEP_EVERY - 1;
    Sweep();
}

} // namespace game
