// One level of one building, a row of "ConfigBuildings".
#pragma once

#include "data/records/saved/CountObject.h"
#include "engine/serial/RecordFields.h"

#include <string>
#include <vector>

namespace game {

struct BuildingData {
    std::string id;
    int level = 0;
    int unlockLevel = 0;                      // player level needed for this level
    std::vector<std::string> unlockQuest;     // quests completed first ("cq..." are cave quests)
    bool buildable = true;                    // offered in the build menu
    std::vector<CountObject> requirements;    // materials delivered for this level
    std::vector<std::string> canCraft;        // tools this building crafts
    int baseEnergy = 0;                       // energy cap it gives
    int storage = 0;                          // inventory capacity it gives
    int maxFood = 0;                          // food cap it gives
    int percentIncrease = 0;                  // not read by the game
    CountObject reward = CountObject::Zero(); // timed reward of this level
    int exp = 0;
    std::string baseID; // when set, the building whose picture and name are shown

    bool operator==(const BuildingData&) const = default;
    ENGINE_FIELDS(BuildingData, id, level, unlockLevel, unlockQuest, buildable, requirements, canCraft,
                  baseEnergy, storage, maxFood, percentIncrease, reward, exp, baseID)
};

} // namespace game
