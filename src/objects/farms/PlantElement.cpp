// A seed of the seed picker.
#include "objects/farms/PlantElement.h"

#include "core/text/GameUtils.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/records/sheets/PlantData.h"
#include "data/tables/ConfigWrapperPlant.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/Text.h"
#include "objects/farms/Farm.h"
#include "objects/farms/PlantingUI.h"

namespace game {

// Draws one seed according to the player's level and passes its drags and clicks to the open seed
// picker. The look is worked out in OnEnable, so a level or item count that changes while the
// element stays enabled shows only after it is enabled again. An id without a sheet row counts as
// locked.
bool PlantElement::IsUnlocked() const {
    const PlantData* row = ConfigWrapperPlant::GetPlantData(id);
    return row != nullptr && DataWrapperInfo::Level() >= row->unlockLevel;
}

void PlantElement::OnEnable() {
    engine::Image* image = icon.Get();
    // The normal material is saved only once, before the first swap to grey. Saving it at each
    // enabling could store the grey one as normal, and the seed would stay grey after its unlock.
    if (image != nullptr && !normalKnown_) {
        normalMat_ = image->material;
        normalKnown_ = true;
    }
    const PlantData* row = ConfigWrapperPlant::GetPlantData(id);
    engine::Text* amount = textAmount.Get();
    if (!IsUnlocked()) {
        if (image != nullptr && grayMat) image->material = grayMat;
        if (amount != nullptr)
            amount->text = GameUtils::GetTranslateText(
                "unlock_at_level", {std::to_string(row != nullptr ? row->unlockLevel : 0)});
    } else {
        if (image != nullptr && normalMat_) image->material = normalMat_;
        if (amount != nullptr)
            amount->text = std::to_string(row != nullptr ? DataWrapperItem::GetItem(row->reward.id) : 0);
    }
    if (engine::GameObject* highlight = selection.Get()) highlight->SetActive(false);
}

void PlantElement::OnDrag() {
    if (!IsUnlocked()) return;
    PlantingUI* picker = PlantingUI::ExistingInstance();
    const engine::Image* image = icon.Get();
    if (picker != nullptr) picker->OnDragPlantElement(id, image != nullptr ? image->sprite.get() : nullptr);
}

void PlantElement::OnClick() {
    if (IsUnlocked())
        if (engine::GameObject* highlight = selection.Get()) highlight->SetActive(true);
    // Unlike a drag, a click on a locked seed still reaches the picker, so its detail can be read.
    if (PlantingUI* picker = PlantingUI::ExistingInstance())
        picker->OnClickPlantElement(id, &engine::RectTransform::Of(gameObject()));
}

} // namespace game
