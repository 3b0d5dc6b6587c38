// The zone sheet of an island, "MAPCONFIG_<id>": every cell of every zone, and the bridges between them.
#pragma once

#include "data/records/saved/Vector2IntSerializable.h"
#include "engine/serial/RecordFields.h"

#include <string>
#include <vector>

namespace game {

struct ZoneData {
    int zoneId = 0;
    Vector2IntSerializable anchor; // not read by the game
    std::vector<Vector2IntSerializable> positionsWithin;
    ENGINE_FIELDS(ZoneData, zoneId, anchor, positionsWithin)
};

// Not read by the game; kept so the sheet reads whole.
struct BridgeConfig {
    std::string id;
    std::vector<int> connectZones;
    std::vector<Vector2IntSerializable> bridgePositions;
    std::vector<Vector2IntSerializable> anchorPositions;
    ENGINE_FIELDS(BridgeConfig, id, connectZones, bridgePositions, anchorPositions)
};

struct ZoneConfig {
    int mapId = 0; // not read by the game
    std::vector<ZoneData> zones;
    std::vector<BridgeConfig> bridges;
    ENGINE_FIELDS(ZoneConfig, mapId, zones, bridges)
};

} // namespace game
