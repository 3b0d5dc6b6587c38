// One island's remote override block ("map_config_<id>"): rows that replace sheet rows by key.
#pragma once

#include "data/records/sheets/BridgeData.h"
#include "data/records/sheets/BuildingData.h"
#include "data/records/sheets/ResourceData.h"
#include "data/records/sheets/SpecialItemData.h"
#include "data/records/sheets/ToolData.h"
#include "engine/serial/RecordFields.h"

#include <optional>
#include <vector>

namespace game {

// A member absent from the block is none: it overrides nothing.
struct MapRemoteConfig {
    std::optional<std::vector<BuildingData>> buildings;
    std::optional<std::vector<ResourceData>> resources;
    std::optional<std::vector<ToolData>> tools;
    std::optional<std::vector<SpecialItemData>> specials;
    std::optional<std::vector<BridgeData>> bridges;

    ENGINE_FIELDS(MapRemoteConfig, buildings, resources, tools, specials, bridges)
};

} // namespace game
