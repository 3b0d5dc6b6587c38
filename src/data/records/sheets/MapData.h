// An island row of "ConfigMapDatas".
#pragma once

#include "data/records/saved/CountObject.h"
#include "engine/serial/RecordFields.h"

#include <string>
#include <vector>

namespace game {

struct MapData {
    int mapId = 0;
    std::string finalQuest; // completing it completes the island
    std::string lastHiddenQuest;
    int unlockLevel = 0;
    std::vector<CountObject> rewards;
    std::string dialogId;
    bool lockByPreviousMap = false;

    bool operator==(const MapData&) const = default;
    ENGINE_FIELDS(MapData, mapId, finalQuest, lastHiddenQuest, unlockLevel, rewards, dialogId,
                  lockByPreviousMap)
};

} // namespace game
