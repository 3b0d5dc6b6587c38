// The "Upgrade" button of the production panels.
#include "ui/panels/UpgradeButton.h"

#include "core/container/ManagerContainer.h"
#include "core/text/GameUtils.h"
#include "data/accessors/island/DataWrapperBuilding.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/progress/DataWrapperTutorialDialog.h"
#include "data/save/DataController.h"
#include "data/save/PlayerPrefController.h"
#include "data/tables/ConfigWrapperBuilding.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Button.h"
#include "progression/DialogController.h"
#include "progression/tutorial/PassiveTutorialObject.h"
#include "ui/panels/UpgradeHouseUI.h"

namespace game {

// Stores the building and the callback for OnClickUpgrade, then puts the button into one of three
// states: hidden, greyed with the unlock level in its label, or live. The first two return early,
// so the hint is only ever created under a live button.
void UpgradeButton::Init(const std::string& buildingId, std::function<void()> action) {
    idBuilding = buildingId;
    onClick = std::move(action);
    const int level = DataWrapperBuilding::GetBuildingLevel(idBuilding);
    // The strict comparison keeps level + 1 inside the building's range: with a maximum of 5,
    // level 4 shows the button and level 5 hides it.
    const bool shown = PlayerPrefController::CurrentMap() == 1 &&
                       level < ConfigWrapperBuilding::GetBuildingMaxLevel(idBuilding);
    gameObject()->SetActive(shown);
    if (!shown) return;
    const BuildingData* next = ConfigWrapperBuilding::GetBuildingData(idBuilding, level + 1);
    // A missing row counts as unlock level 0, so it does not grey the button.
    const int unlock = next != nullptr ? next->unlockLevel : 0;
    engine::Button* control = button.Get();
    engine::Graphic* graphic = control != nullptr ? control->targetGraphic.Get() : nullptr;
    // The unlock level itself is enough: with unlock 7, a player at level 6 gets the grey button
    // and one at level 7 the live one.
    if (DataWrapperInfo::Level() < unlock) {
        if (graphic != nullptr) graphic->color = engine::Color(0.5f, 0.5f, 0.5f, 1);
        if (engine::Text* label = text.Get())
            label->text = GameUtils::GetTranslateText("Upgrade") + "\n" +
                          GameUtils::GetTranslateText("unlock_at_level", {std::to_string(unlock)});
        if (control != nullptr) control->SetInteractable(false);
        return;
    }
    // Colour, label and interactability are all set again because an earlier Init may have left
    // the button grey.
    if (graphic != nullptr) graphic->color = engine::Color::white();
    if (engine::Text* label = text.Get()) label->text = GameUtils::GetTranslateText("Upgrade");
    if (control != nullptr) control->SetInteractable(true);
    // The check for a living hint keeps repeated Init calls from stacking copies under the button.
    if (!DataWrapperTutorialDialog::IsPassiveTutorialCompleted(UPGRADE_HINT_ID) &&
        passiveTutorialObject.Get() == nullptr && !passiveTutTemplate.empty())
        if (engine::GameObject* hint =
                engine::Engine::Current().Instantiate(passiveTutTemplate, gameObject())) {
            hint->SetName("PassiveTut_" + std::to_string(UPGRADE_HINT_ID));
            PassiveTutorialObject::AssignId(hint, UPGRADE_HINT_ID);
            hint->transform().localPosition = {};
            hint->transform().SetLocalScale(1);
            passiveTutorialObject = hint;
        }
}

void UpgradeButton::OnClickUpgrade() {
    if (UpgradeHouseUI* panel = UpgradeHouseUI::Instance()) panel->Init(idBuilding, true);
    if (onClick) onClick();
    // The hint is marked completed before the save below, so a later Init does not create it
    // again.
    DataWrapperTutorialDialog::CompletePassiveTutorial(UPGRADE_HINT_ID);
    if (engine::GameObject* hint = passiveTutorialObject.Get()) engine::Object::Destroy(hint);
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
    if (DialogController* dialogs = DialogController::Instance()) dialogs->Show("d_active");
}

} // namespace game
