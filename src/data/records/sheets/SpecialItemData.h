// A special-item row of "ConfigSpecials".
#pragma once

#include "engine/serial/RecordFields.h"

#include <string>
#include <vector>

namespace game {

// Plain value record whose members are named again in ENGINE_FIELDS, so a new one belongs in both
// places.
struct SpecialItemData {
    std::string id;
    std::vector<std::string> createFrom;
    float gemPerOne = 0;
    int unlockLevel = 0;

    // Compares gemPerOne as an exact float, without tolerance.
    bool operator==(const SpecialItemData&) const = default;
    ENGINE_FIELDS(SpecialItemData, id, createFrom, gemPerOne, unlockLevel)
};

} // namespace game
