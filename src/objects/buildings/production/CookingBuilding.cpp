// The cooking building's restore, pots and panel.
#include "objects/buildings/production/CookingBuilding.h"

#include "data/accessors/island/DataWrapperBuilding.h"
#include "data/records/saved/BuildingState.h"
#include "ui/framework/Seam.h"
#include "ui/framework/seams/ICookingPanel.h"

namespace game {

BuildingState* CookingBuilding::PotsState() {
    // Looked up at each use: the island's building list may have grown since the last one.
    return DataWrapperBuilding::GetBuildingState(POTS_BUILDING_ID);
}

void CookingBuilding::Init(engine::Vector2Int cell) {
    isCrafting = false;
    if (id == CAVE_BUILDING_ID) {
        // The cave's building skips the base restore (no skin by level); it still stands on its cells.
        GridObject::Init(cell);
    } else {
        BuildingObject::Init(cell);
    }
    StartCheck();
    PlaceBubbles();
}

int CookingBuilding::GetIndexSlider() const {
    const BuildingState* pots = PotsState();
    if (pots == nullptr) return 0;
    const auto& list = pots->cookingStates;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].currentEnergy != FULL_POT_ENERGY && list[i].timeStampRefresh == 0)
            return static_cast<int>(i);
    return static_cast<int>(list.size());
}

bool CookingBuilding::CanCook() const {
    const BuildingState* pots = PotsState();
    return pots != nullptr && GetIndexSlider() < static_cast<int>(pots->cookingStates.size());
}

void CookingBuilding::OpenFunctionPanel() {
    ShowInterstitial();
    if (DataWrapperBuilding::GetBuildingLevel(id) != 0 || id == CAVE_BUILDING_ID) {
        MoveCameraToBuilding({0, 1, 0});
        if (ICookingPanel* panel = Seam<ICookingPanel>::Instance()) panel->Init();
        return;
    }
    OpenUpgradeOrRefuse();
}

void CookingBuilding::LevelUp() {
    BuildingObject::LevelUp();
    PlaceBubbles();
}

} // namespace game
