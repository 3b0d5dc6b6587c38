// The non-functional building: upgrade, then the interstitial step; the energy cap of the main houses.
#include "objects/buildings/NonFunctionalBuilding.h"

#include "data/accessors/island/DataWrapperBuilding.h"

namespace game {

void NonFunctionalBuilding::OpenFunctionPanel() {
    if (!OpenUpgradeOrRefuse()) return;
    ShowInterstitial();
}

void NonFunctionalBuilding::LevelUp() {
    BuildingObject::LevelUp();
    if (RaisesEnergyCap(id)) DataWrapperBuilding::CalculateMaxEnergy();
}

} // namespace game
