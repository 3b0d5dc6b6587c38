// A cave quest row of "ConfigCaveQuests".
#pragma once

#include "data/records/saved/CountObject.h"
#include "engine/serial/RecordFields.h"

#include <string>
#include <vector>

namespace game {

// Holds one cave quest as plain data, with previous and requirement empty until filled; equality
// compares both lists in order, so reordered entries make a different row.
struct CaveQuestData {
    std::string id;
    int type = 0;
    int expCave = 0;
    int unlockLevel = 0;
    std::vector<std::string> previous;
    bool useAchievement = false;
    std::vector<CountObject> requirement;

    bool operator==(const CaveQuestData&) const = default;
    ENGINE_FIELDS(CaveQuestData, id, type, expCave, unlockLevel, previous, useAchievement, requirement)
};

} // namespace game
