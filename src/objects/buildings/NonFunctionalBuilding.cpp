// The non-functional building: upgrade, then the interstitial step; the energy cap of the main houses.
#include "objects/buildings/NonFunctionalBuilding.h"

#include "data/accessors/island/DataWrapperBuilding.h"
#include "ui/framework/Seam.h"
#include "ui/framework/seams/IUpgradePanel.h"

namespace game {

void NonFunctionalBuilding::OpenFunctionPanel() {
    int rejectId = REJECT_NONE;
    if (!CanUpgrade(rejectId)) {
        OnNotOpenFunctionPanel(rejectId);
        return;
    }
    if (IUpgradePanel* panel = Seam<IUpgradePanel>::Instance()) panel->Init(id, true);
    ShowInterstitial();
}

void NonFunctionalBuilding::LevelUp() {
    BuildingObject::LevelUp();
    if (RaisesEnergyCap(id)) DataWrapperBuilding::CalculateMaxEnergy();
}

} // namespace game
