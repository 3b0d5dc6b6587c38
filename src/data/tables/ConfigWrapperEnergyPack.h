// The energy packs bought with gems (also the blast ranges of bombs); rows only, searched in sheet order.
#pragma once

#include "data/records/sheets/GemToEnergy.h"
#include "data/tables/BaseConfigWrapper.h"

#include <string>
#include <vector>

namespace game {

class ConfigWrapperEnergyPack : public ConfigWrapperInstance<ConfigWrapperEnergyPack> {
public:
    void LoadConfig() override;

    // The first row with the id; none when there is none.
    static const GemToEnergy* GetEnergyPackById(const std::string& id);
    static const std::vector<GemToEnergy>& GetAllEnergyPacks();

private:
    std::vector<GemToEnergy> rows_;
};

} // namespace game
