// A tool or food row of "ConfigTools"; a row that restores energy is a food.
#pragma once

#include "data/records/saved/CountObject.h"
#include "engine/serial/RecordFields.h"

#include <string>
#include <vector>

namespace game {

struct ToolData {
    std::string id;
    std::vector<CountObject> requirements; // ingredients of one crafting
    int craftTime = 0;                     // minutes
    std::string createFrom;                // not read by the game
    int toExp = 0;
    int unlockLevel = 0;
    int energy = 0;
    float gemPerOne = 0;
    bool hideIfLock = false;
    bool showOnLevelUp = true;
    std::string rewardId; // item yielded by a salvage or supply tool
    int reducedTime = 0;  // time a clock item takes off a running crafting

    bool IsFood() const { return energy > 0; }

    bool operator==(const ToolData&) const = default;
    ENGINE_FIELDS(ToolData, id, requirements, craftTime, createFrom, toExp, unlockLevel, energy, gemPerOne,
                  hideIfLock, showOnLevelUp, rewardId, reducedTime)
};

} // namespace game
