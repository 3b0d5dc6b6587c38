// An energy pack of "ConfigEnergyPacks": its gem price, energy, and the blast range of bombs that use it.
#pragma once

#include "engine/serial/RecordFields.h"

#include <string>

namespace game {

struct GemToEnergy {
    std::string id;
    int gem = 0;
    int range = 0;
    int energy = 0;

    bool operator==(const GemToEnergy&) const = default;
    ENGINE_FIELDS(GemToEnergy, id, gem, range, energy)
};

} // namespace game
