// The energy-pack table.
#include "data/tables/ConfigWrapperEnergyPack.h"

#include "data/tables/SheetTexts.h"

namespace game {

namespace {
// Keeps the packs as a plain list and finds one by scanning it; without a loaded table this empty
// list is scanned, so the look-up gives null.
const std::vector<GemToEnergy> kNoRows;
}

void ConfigWrapperEnergyPack::LoadConfig() {
    StoreInstance();
    auto rows = SheetTexts::GetConfigData<GemToEnergy>("ConfigEnergyPacks");
    rows_ = rows ? std::move(*rows) : std::vector<GemToEnergy>{};
}

// The pointer leads into rows_, so it must not be kept across another LoadConfig.
const GemToEnergy* ConfigWrapperEnergyPack::GetEnergyPackById(const std::string& id) {
    for (const GemToEnergy& row : GetAllEnergyPacks()) {
        if (row.id == id) return &row;
    }
    return nullptr;
}

const std::vector<GemToEnergy>& ConfigWrapperEnergyPack::GetAllEnergyPacks() {
    return IfLoaded(&ConfigWrapperEnergyPack::rows_, kNoRows);
}

} // namespace game
