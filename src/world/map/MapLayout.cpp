// Island layouts and zone sheets read from the content, and the checks that keep them sound.
#include "world/map/MapLayout.h"

#include "data/tables/ConfigWrapperAnimal.h"
#include "data/tables/ConfigWrapperBridge.h"
#include "data/tables/ConfigWrapperBuilding.h"
#include "data/tables/ConfigWrapperDecoration.h"
#include "data/tables/ConfigWrapperResource.h"
#include "engine/io/Resources.h"
#include "engine/serial/JsonRecord.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace game {

namespace {

std::string CellText(engine::Vector2Int cell) {
    return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

// Layouts come from the content and remote bundles: a rectangle beyond this many cells is a broken file,
// not an island.
constexpr long long kMaxAreaCells = 1'000'000;

template <class T> std::optional<T> ReadContent(const std::string& name, std::string& error) {
    auto text = engine::Resources::LoadText(name);
    if (!text) {
        error = name + " is not in the content";
        return std::nullopt;
    }
    std::string why;
    auto record = engine::JsonRecord::FromJson<T>(*text, &why);
    if (!record) error = name + " does not read: " + why;
    return record;
}

// Whether the design tables know an object id laid out on an island.
bool HasDesignRow(const std::string& id) {
    if (id.rfind("b_", 0) == 0) return ConfigWrapperBuilding::GetBuildingMaxLevel(id) > 0;
    if (id.rfind("r_", 0) == 0) return ConfigWrapperResource::GetResourceData(id) != nullptr;
    if (id.rfind("a_", 0) == 0) return ConfigWrapperAnimal::GetAnimalData(id) != nullptr;
    if (id.rfind("d_", 0) == 0) return ConfigWrapperDecoration::GetDecorationData(id) != nullptr;
    return false;
}

} // namespace

std::vector<engine::Vector2Int> CellArea::Cells() const {
    std::unordered_set<engine::Vector2Int> excepted(except.begin(), except.end());
    std::unordered_set<engine::Vector2Int> seen;
    std::vector<engine::Vector2Int> result;
    auto add = [&](engine::Vector2Int cell) {
        if (!excepted.contains(cell) && seen.insert(cell).second) result.push_back(cell);
    };
    long long total = 0;
    for (const CellRect& rect : rects) {
        if (rect.w <= 0 || rect.h <= 0) continue;
        total += static_cast<long long>(rect.w) * rect.h;
        if (total > kMaxAreaCells) break;
        for (int x = rect.x; x < rect.x + rect.w; ++x)
            for (int y = rect.y; y < rect.y + rect.h; ++y)
                add({x, y});
    }
    for (const auto& cell : cells)
        add(cell);
    return result;
}

std::optional<std::string> MapObjectLayout::FieldValue(const std::string& field) const {
    for (const MapFieldOverride& entry : fields)
        if (entry.name == field) return entry.value;
    return std::nullopt;
}

std::optional<MapLayout> MapLayout::Load(int mapId, std::string& error) {
    auto layout = ReadContent<MapLayout>("Maps/MAP_" + std::to_string(mapId), error);
    if (layout && layout->mapId != mapId) {
        error = "Maps/MAP_" + std::to_string(mapId) + " describes island " + std::to_string(layout->mapId);
        return std::nullopt;
    }
    return layout;
}

std::optional<ZoneConfig> LoadZoneConfig(int mapId, std::string& error) {
    const std::string name = "MAPCONFIG_" + std::to_string(mapId);
    auto config = ReadContent<ZoneConfig>(name, error);
    if (!config) return config;
    std::unordered_set<engine::Vector2Int> seen;
    for (const ZoneData& zone : config->zones) {
        for (const auto& cell : zone.positionsWithin) {
            if (!seen.insert(cell).second) {
                error = name + " lists the cell " + CellText(cell) + " twice (again in zone " +
                        std::to_string(zone.zoneId) + ")";
                return std::nullopt;
            }
        }
    }
    return config;
}

std::vector<std::string> CheckMapLayout(const MapLayout& layout, const ZoneConfig& zones) {
    std::vector<std::string> problems;
    const std::string island = "island " + std::to_string(layout.mapId) + ": ";
    std::unordered_map<engine::Vector2Int, int> zoneOf;
    for (const ZoneData& zone : zones.zones) {
        for (const auto& cell : zone.positionsWithin) {
            if (!zoneOf.emplace(cell, zone.zoneId).second)
                problems.push_back(island + "cell " + CellText(cell) + " lies in two zones");
        }
    }
    auto zoneAt = [&](engine::Vector2Int cell) {
        auto it = zoneOf.find(cell);
        return it == zoneOf.end() ? -1 : it->second;
    };

    const std::vector<engine::Vector2Int> buildable = layout.buildable.Cells();
    const std::unordered_set<engine::Vector2Int> buildableSet(buildable.begin(), buildable.end());
    for (const auto& cell : buildable)
        if (zoneAt(cell) < 0)
            problems.push_back(island + "buildable cell " + CellText(cell) + " is in no zone");

    if (zoneAt(layout.camera.start) != 0)
        problems.push_back(island + "the start " + CellText(layout.camera.start) + " is not in zone 0");
    for (const auto& character : layout.characters)
        if (zoneAt(character.cell) != 0)
            problems.push_back(island + "character " + std::to_string(character.name) +
                               " starts outside zone 0");

    for (const ZoneData& zone : zones.zones) {
        const auto id = static_cast<std::size_t>(zone.zoneId);
        if (zone.zoneId < 0 || id >= layout.anchors.size()) {
            problems.push_back(island + "zone " + std::to_string(zone.zoneId) + " has no anchor");
        } else if (zoneAt(layout.anchors[id]) != zone.zoneId) {
            problems.push_back(island + "the anchor of zone " + std::to_string(zone.zoneId) +
                               " lies outside it");
        }
    }

    for (const MapBridgeLayout& bridge : layout.bridges) {
        if (ConfigWrapperBridge::GetBridgeData(bridge.id) == nullptr)
            problems.push_back(island + "bridge " + bridge.id + " has no design row");
        for (const auto& cell : bridge.pathCells)
            if (buildableSet.contains(cell))
                problems.push_back(island + "the corridor of " + bridge.id + " carries a buildable tile at " +
                                   CellText(cell));
    }

    std::unordered_set<engine::Vector2Int> taken;
    for (const MapObjectLayout& object : layout.objects) {
        if (!HasDesignRow(object.templateId))
            problems.push_back(island + "object " + object.templateId + " has no design row");
        if (zoneAt(object.cell) < 0)
            problems.push_back(island + "object " + object.templateId + " at " + CellText(object.cell) +
                               " is in no zone");
        if (!taken.insert(object.cell).second)
            problems.push_back(island + "two objects stand on " + CellText(object.cell));
    }
    return problems;
}

} // namespace game
