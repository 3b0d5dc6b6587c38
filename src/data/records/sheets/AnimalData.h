// An animal row of "ConfigAnimals": feed, harvest time in minutes, reward and price.
#pragma once

#include "data/records/saved/CountObject.h"
#include "engine/serial/RecordFields.h"

#include <string>

namespace game {

struct AnimalData {
    std::string id;
    CountObject requirement;
    int harvestTime = 0;
    CountObject reward;
    int gemPerOne = 0;
    int unlockLevel = 0;

    bool operator==(const AnimalData&) const = default;
    ENGINE_FIELDS(AnimalData, id, requirement, harvestTime, reward, gemPerOne, unlockLevel)
};

} // namespace game
