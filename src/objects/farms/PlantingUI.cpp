// The seed picker and the seed's drag over the plots.
#include "objects/farms/PlantingUI.h"

#include "core/container/ManagerExtension.h"
#include "data/accessors/progress/DataWrapperTutorialDialog.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/world2d/Camera.h"
#include "objects/farms/Farm.h"
#include "objects/farms/PlantDetail.h"
#include "world/camera/CameraController.h"

#include <algorithm>

namespace game {

namespace {
// Runs the seed picker from opening to the end of a drag. Show presents the seed panel, the first
// drag event swaps it for a picture that follows the pointer, and Update then calls TryPlanting on
// a plot as the pointer enters it. Lifting the finger hides the picker, and OnDisable clears the
// dragged id and the last plot, which makes it ready for another drag.
void SetShown(engine::GameObject* object, bool shown) {
    if (object != nullptr) object->SetActive(shown);
}
} // namespace

// The picture's visibility is the drag state itself; there is no separate flag to keep in step.
bool PlantingUI::IsPlanting() const {
    const engine::Image* image = plantImage.Get();
    return image != nullptr && image->gameObject()->activeInHierarchy();
}

void PlantingUI::Show(Farm* plot) {
    farm_ = plot;
    lastPlotUnderFinger_.Reset();
    gameObject()->SetActive(true);
    if (CameraController* camera = CameraController::Instance(); camera != nullptr && plot != nullptr)
        camera->MoveTo(plot->gameObject(), {0, 1, 0}, CAMERA_SECONDS);
    if (engine::GameObject* seeds = popupSeed.Get()) {
        seeds->SetActive(true);
        ScaleIn(seeds);
    }
    // Hide leaves the picture's own active flag set after a drag. Without this, IsPlanting would
    // be true on reopening, before a seed was picked.
    if (engine::Image* image = plantImage.Get()) SetShown(image->gameObject(), false);
    if (PlantDetail* detail = popupDetail.Get()) SetShown(detail->gameObject(), false);
    SetShown(background.Get(), true);
    // The picker may be destroyed before the delay ends, so the callback checks a weak reference.
    engine::WeakRef<PlantingUI> self(this);
    ManagerExtension::DelayInvoke(
        this,
        [self] {
            if (PlantingUI* picker = self.Get()) picker->CheckSpawnPassiveTutorial();
        },
        HINT_DELAY, true);
}

void PlantingUI::OnDragPlantElement(const std::string& plantId, engine::SpritePtr sprite) {
    // Drag events repeat while the finger moves. The first one sets the id, and the later ones
    // stop here until OnDisable clears it, so the seed cannot change during a drag.
    if (!CurrentPlantId.empty()) return;
    if (engine::Image* image = plantImage.Get()) {
        image->sprite = std::move(sprite);
        image->gameObject()->SetActive(true);
    }
    CurrentPlantId = plantId;
    SetShown(popupSeed.Get(), false);
    SetShown(background.Get(), false);
}

void PlantingUI::OnClickPlantElement(const std::string& plantId, engine::RectTransform* element) {
    PlantDetail* detail = popupDetail.Get();
    if (detail == nullptr || element == nullptr) return;
    engine::RectTransform& bubble = engine::RectTransform::Of(detail->gameObject());
    // The bubble leans away from the screen edge its seed is near.
    const float x = element->anchoredPosition().x;
    bubble.SetPivot({0.5f - std::clamp(x, -1.0f, 1.0f), 0.5f});
    detail->transform().SetPosition(element->transform().position());
    detail->Show(plantId);
}

void PlantingUI::OnClickClose() {
    engine::GameObject* seeds = popupSeed.Get();
    // Once a drag has hidden the seed panel there is nothing to scale out, so the picker closes at
    // once.
    if (seeds == nullptr || !seeds->activeSelf()) {
        Hide();
        return;
    }
    engine::WeakRef<PlantingUI> self(this);
    ScaleOut(seeds, [self] {
        if (PlantingUI* picker = self.Get()) picker->Hide();
    });
}

void PlantingUI::Hide() {
    gameObject()->SetActive(false);
}

void PlantingUI::OnDisable() {
    // A leftover id would make OnDragPlantElement ignore every drag after the next opening.
    CurrentPlantId.clear();
    lastPlotUnderFinger_.Reset();
}

void PlantingUI::Update() {
    // Any press closes the detail bubble; a click on a seed opens it again after the press.
    if (engine::Input::GetMouseButtonDown(0))
        if (PlantDetail* detail = popupDetail.Get()) SetShown(detail->gameObject(), false);
    if (!IsPlanting()) return;
    // No null check is needed, as IsPlanting has just found the image.
    engine::Image* image = plantImage.Get();
    if (CameraController* camera = CameraController::Instance())
        image->transform().SetPosition(camera->ScreenToOverlay(engine::Input::mousePosition()));
    // The seed plants each plot as the finger enters it.
    Farm* under = Farm::UnderPointer();
    // Only a change of plot calls TryPlanting, so a finger resting on one plot does not repeat it
    // each frame.
    if (under != lastPlotUnderFinger_.Get()) {
        lastPlotUnderFinger_ = under;
        if (under != nullptr) under->TryPlanting();
    }
    // This comes after the plot check, so a finger lifted in the frame it reaches a plot still
    // gets its TryPlanting call. Testing the held state instead of the release event also ends a
    // drag whose release frame was missed.
    if (!engine::Input::GetMouseButton(0)) Hide();
}

void PlantingUI::CheckSpawnPassiveTutorial() {
    // Each Show schedules this call, so the check for a living hint keeps quick reopening from
    // stacking several.
    if (DataWrapperTutorialDialog::IsPassiveTutorialCompleted(HINT_ID) || hintInstance.Get() != nullptr ||
        hintTemplate.empty())
        return;
    engine::GameObject* hint = engine::Engine::Current().Instantiate(hintTemplate, gameObject());
    if (hint == nullptr) return;
    hint->SetName("PassiveTut_" + std::to_string(HINT_ID));
    hint->transform().localPosition = {};
    hint->transform().SetLocalScale(1);
    hintInstance = hint;
}

void PlantingUI::RemovePassiveTutorial() {
    if (engine::GameObject* hint = hintInstance.Get()) engine::Object::Destroy(hint);
    // Cleared at once, so that a later CheckSpawnPassiveTutorial does not depend on when the
    // destroyed hint disappears.
    hintInstance.Reset();
}

} // namespace game
