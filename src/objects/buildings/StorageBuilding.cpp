// The storage building's panel choice and capacity.
#include "objects/buildings/StorageBuilding.h"

#include "data/accessors/island/DataWrapperBuilding.h"
#include "engine/scene/GameObject.h"
#include "ui/panels/InventoryUI.h"
#include "ui/panels/UpgradeHouseUI.h"

namespace game {

void StorageBuilding::OpenFunctionPanel() {
    // The upgrade panel's Activate button calls this while that panel is still closing: the inventory.
    const UpgradeHouseUI* upgrade = UpgradeHouseUI::ExistingInstance();
    if (upgrade != nullptr && upgrade->gameObject()->activeSelf()) {
        if (InventoryUI* inventory = InventoryUI::Instance()) inventory->Show();
    } else {
        int rejectId = REJECT_NONE;
        if (!CanUpgrade(rejectId)) {
            OnNotOpenFunctionPanel(rejectId);
            return;
        }
        if (UpgradeHouseUI* panel = UpgradeHouseUI::Instance()) panel->Init(id, true);
    }
    ShowInterstitial();
}

void StorageBuilding::LevelUp() {
    BuildingObject::LevelUp();
    DataWrapperBuilding::CalculateMaxInventory();
}

} // namespace game
