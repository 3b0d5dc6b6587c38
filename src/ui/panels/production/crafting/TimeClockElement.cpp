// A clock element's texts and its find button.
#include "ui/panels/production/crafting/TimeClockElement.h"

#include "core/text/GameUtils.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/tables/ConfigWrapperItem.h"
#include "world/characters/Character.h"
#include "world/characters/CharacterController.h"
#include "world/harvest/ArrowFind.h"

namespace game {

// Fills a clock element from its id, which has to be set before Init runs, and points an arrow at
// the character who trades the clocks. Init writes the name and minutes and leaves the count to
// UpdateAmount, which can also be called alone when the held number changes.
void TimeClockElement::Init() {
    if (engine::Text* label = textName.Get()) label->text = GameUtils::GetTranslateText("name_" + id);
    const ToolData* row = ConfigWrapperItem::GetToolData(id);
    // An id without a sheet row shows 0m.
    if (engine::Text* label = textInfo.Get())
        label->text = std::to_string(row != nullptr ? row->reducedTime : 0) + "m";
    UpdateAmount();
}

void TimeClockElement::UpdateAmount() {
    if (engine::Text* label = textAmount.Get()) label->text = std::to_string(DataWrapperItem::GetItem(id));
}

void TimeClockElement::ClickFind() {
    ArrowFind* arrow = ArrowFind::Instance();
    CharacterController* characters = CharacterController::Instance();
    // With either manager absent the click does nothing.
    if (arrow == nullptr || characters == nullptr) return;
    if (Character* franklin = characters->GetCharacter(CharacterName::Franklin))
        arrow->Show(franklin->gameObject(), 0);
}

} // namespace game
