// A resource (mineral) row of "ConfigResources": harvest cost, rewards, successor and respawn chance.
#pragma once

#include "data/records/saved/CountArray.h"
#include "data/records/saved/CountObject.h"
#include "engine/serial/RecordFields.h"

#include <string>
#include <vector>

namespace game {

struct ResourceData {
    std::string id;
    CountObject cost; // paid per harvest
    std::vector<CountObject> rewards;
    std::vector<CountArray> randomRewards;
    std::vector<int> randomRates;
    int exp = 0;
    std::string spawn;    // successor resource
    int respawnRate = 10; // percent
    int unlockLevel = 0;
    std::string unlockQuest;
    std::vector<std::string> createFrom; // resources this one comes from

    bool operator==(const ResourceData&) const = default;
    ENGINE_FIELDS(ResourceData, id, cost, rewards, randomRewards, randomRates, exp, spawn, respawnRate,
                  unlockLevel, unlockQuest, createFrom)
};

} // namespace game
