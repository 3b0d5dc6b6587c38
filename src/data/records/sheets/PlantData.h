// A crop row of "ConfigPlants": growing time in minutes and harvest.
#pragma once

#include "data/records/saved/CountObject.h"
#include "engine/serial/RecordFields.h"

#include <string>

namespace game {

struct PlantData {
    std::string id;
    int harvestTime = 0;
    CountObject reward;
    int exp = 0;
    int unlockLevel = 0;

    bool operator==(const PlantData&) const = default;
    ENGINE_FIELDS(PlantData, id, harvestTime, reward, exp, unlockLevel)
};

} // namespace game
