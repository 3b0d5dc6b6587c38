// What the tutorials tap inside the panels on the player's behalf, one small interface per panel: the
// tutorial actions stand below the interface and reach each panel through its seam.
#pragma once

#include <string>

namespace game {

// The building upgrade panel's requirement rows.
class IUpgradeRowTaps {
public:
    virtual ~IUpgradeRowTaps() = default;
    // Row `row` of the open panel: delivered from the inventory when the player holds enough, else forced
    // with what the player holds; nothing for a row past the third or one already delivered.
    virtual void TapUpgradeRow(int row) = 0;
};

// The crafting panel's queue slots.
class ICraftingSlotTaps {
public:
    virtual ~ICraftingSlotTaps() = default;
    // The first slot's finish button.
    virtual void TapCompleteFirstSlot() = 0;
};

// The salvage panel's queue slots.
class ISalvageSlotTaps {
public:
    virtual ~ISalvageSlotTaps() = default;
    // The tutorial's collect of the first slot.
    virtual void HarvestFirstSlotOnTut() = 0;
};

// The build menu's cards and its energy tab.
class IBuildMenuTaps {
public:
    virtual ~IBuildMenuTaps() = default;
    // Taps every building card of that id.
    virtual void TapBuildingCard(const std::string& buildingId) = 0;
    // Places every animal card of that animal id.
    virtual void SpawnAnimalCard(const std::string& animalId) = 0;
    // The energy tab's tutorial gift.
    virtual void TapFreeEnergy() = 0;
};

// The cooking panel's material slots.
class ICookingTaps {
public:
    virtual ~ICookingTaps() = default;
    virtual void OnClickTutCook(int index) = 0;
};

} // namespace game
