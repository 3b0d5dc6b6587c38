// A material row of "ConfigMaterials".
#pragma once

#include "engine/serial/RecordFields.h"

#include <string>
#include <vector>

namespace game {

struct MaterialData {
    std::string id;
    std::vector<std::string> createFrom; // resources that yield it
    int toExp = 0;
    float gemPerOne = 0;
    int unlockLevel = 0;
    int energyPoint = 0; // energy points one unit pours into a cooking pot

    bool operator==(const MaterialData&) const = default;
    ENGINE_FIELDS(MaterialData, id, createFrom, toExp, gemPerOne, unlockLevel, energyPoint)
};

} // namespace game
