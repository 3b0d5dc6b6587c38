// The crafting building's restore and panel.
#include "objects/buildings/production/CraftingBuilding.h"

#include "core/container/ManagerContainer.h"
#include "data/accessors/progress/DataWrapperTutorialDialog.h"
#include "data/save/DataController.h"
#include "ui/framework/Seam.h"
#include "ui/framework/seams/ICraftingPanel.h"

namespace game {

// Restores the queue through the base class and, for one particular id, also completes a passive
// tutorial and saves at once.
void CraftingBuilding::Init(engine::Vector2Int cell) {
    QueueBuilding::Init(cell);
    if (id != FIRST_CRAFTING_ID) return;
    DataWrapperTutorialDialog::CompletePassiveTutorial(FIRST_CRAFTING_PASSIVE_TUTORIAL);
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
}

// The panel receives this building's id, which tells it which crafting building was tapped.
void CraftingBuilding::OpenPanel() {
    if (ICraftingPanel* panel = Seam<ICraftingPanel>::Instance()) panel->Init(id);
}

} // namespace game
