// The storage building's panel choice and capacity.
#include "objects/buildings/StorageBuilding.h"

#include "data/accessors/island/DataWrapperBuilding.h"
#include "engine/scene/GameObject.h"
#include "ui/framework/Seam.h"
#include "ui/framework/seams/IStoragePanel.h"
#include "ui/framework/seams/IUpgradePanel.h"

namespace game {

void StorageBuilding::OpenFunctionPanel() {
    // The upgrade panel's Activate button calls this while that panel is still closing: the inventory.
    const IUpgradePanel* upgrade = Seam<IUpgradePanel>::ExistingInstance();
    if (upgrade != nullptr && upgrade->IsOpen()) {
        if (IStoragePanel* inventory = Seam<IStoragePanel>::Instance()) inventory->Show();
    } else if (!OpenUpgradeOrRefuse()) {
        return;
    }
    ShowInterstitial();
}

void StorageBuilding::LevelUp() {
    BuildingObject::LevelUp();
    DataWrapperBuilding::CalculateMaxInventory();
}

} // namespace game
