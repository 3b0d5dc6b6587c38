// A timed event island row of "ConfigMapEventDatas"; dates are written day/month/year.
#pragma once

#include "engine/serial/RecordFields.h"

#include <string>

namespace game {

struct MapEventData {
    int mapId = 0;
    std::string timeStart = "8/2/2023";
    std::string timeEnd = "22/2/2023";
    int timeActive = 10; // days

    bool operator==(const MapEventData&) const = default;
    ENGINE_FIELDS(MapEventData, mapId, timeStart, timeEnd, timeActive)
};

} // namespace game
