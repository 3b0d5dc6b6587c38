// A bridge row of "ConfigBridges": what unlocks it and what it asks to be built.
#pragma once

#include "data/records/saved/CountObject.h"
#include "engine/serial/RecordFields.h"

#include <string>
#include <vector>

namespace game {

struct BridgeData {
    int mapId = 0;
    std::string id;
    int unlockLevel = 1;
    std::string unlockQuest = "q1_01";
    std::vector<CountObject> requirements;

    bool operator==(const BridgeData&) const = default;
    ENGINE_FIELDS(BridgeData, mapId, id, unlockLevel, unlockQuest, requirements)
};

} // namespace game
