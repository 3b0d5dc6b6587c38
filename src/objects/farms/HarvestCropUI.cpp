// The crop cutter and its drag over the plots.
#include "objects/farms/HarvestCropUI.h"

#include "core/input/TouchInputHelper.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/world2d/Camera.h"
#include "objects/farms/Farm.h"
#include "world/camera/CameraController.h"

namespace game {

namespace {
// Runs the cutter popup by switching its objects on and off, and reads its mode back from them:
// the button panel comes first, and once the pointer leaves it while pressed, the cutter object
// takes its place. From then on Update moves the cutter with the pointer and calls TryHarvest on a
// plot as the pointer enters it. Lifting the finger hides the popup, and the next Show sets the
// objects back to the button stage.
void SetShown(engine::GameObject* object, bool shown) {
    if (object != nullptr) object->SetActive(shown);
}
} // namespace

bool HarvestCropUI::IsHarvesting() {
    const HarvestCropUI* popup = ExistingInstance();
    const engine::GameObject* cutter = popup != nullptr ? popup->propCutter.Get() : nullptr;
    return cutter != nullptr && cutter->activeInHierarchy();
}

void HarvestCropUI::Show() {
    lastPlotUnderFinger_.Reset();
    gameObject()->SetActive(true);
    if (engine::GameObject* button = popupCutter.Get()) {
        button->SetActive(true);
        ScaleIn(button);
    }
    SetShown(guidePanel.Get(), false);
    // Hide switches off only the popup's own object, so the cutter's active flag survives a drag.
    // Left on, it would make IsHarvesting true as soon as the popup reopened.
    SetShown(propCutter.Get(), false);
    SetShown(select.Get(), false);
}

void HarvestCropUI::OnPointerExitCutter() {
    if (!engine::Input::GetMouseButton(0)) return;
    SetShown(popupCutter.Get(), false);
    SetShown(propCutter.Get(), true);
}

void HarvestCropUI::OnClickClose() {
    // The callback runs after the scale-out, when the popup may already be gone, so it holds a
    // weak reference.
    engine::WeakRef<HarvestCropUI> self(this);
    ScaleOut(popupCutter.Get(), [self] {
        if (HarvestCropUI* popup = self.Get()) popup->Hide();
    });
}

void HarvestCropUI::Hide() {
    gameObject()->SetActive(false);
}

void HarvestCropUI::OnDisable() {
    lastPlotUnderFinger_.Reset();
}

bool HarvestCropUI::PointerOverCutterButton() {
    TouchInputHelper* helper = TouchInputHelper::Instance();
    const engine::GameObject* button = popupCutter.Get();
    if (helper == nullptr || button == nullptr) return false;
    for (const engine::RaycastResult& hit : helper->GetRaycastUIHit())
        if (const engine::GameObject* object = hit.gameObject.Get();
            object != nullptr && object->IsChildOf(button))
            return true;
    return false;
}

void HarvestCropUI::Update() {
    const bool dragging = IsHarvesting();
    if (dragging) {
        engine::GameObject* cutter = propCutter.Get();
        if (CameraController* camera = CameraController::Instance())
            cutter->transform().SetPosition(camera->ScreenToOverlay(engine::Input::mousePosition()));
        // The cutter harvests each plot as the finger enters it.
        Farm* under = Farm::UnderPointer();
        // Resting on one plot calls TryHarvest once. Leaving for open ground stores null, so
        // coming back to the same plot calls it again.
        if (under != lastPlotUnderFinger_.Get()) {
            lastPlotUnderFinger_ = under;
            if (under != nullptr) under->TryHarvest(false);
        }
    }
    if (engine::Input::GetMouseButtonUp(0)) {
        if (dragging) {
            Hide();
            return;
        }
        // A release without a drag is a tap: on the button it shows the guide and the highlight,
        // elsewhere it hides them.
        const bool overButton = PointerOverCutterButton();
        SetShown(guidePanel.Get(), overButton);
        SetShown(select.Get(), overButton);
    }
    if (engine::Input::GetMouseButtonDown(0) && !PointerOverCutterButton()) OnClickClose();
}

} // namespace game
