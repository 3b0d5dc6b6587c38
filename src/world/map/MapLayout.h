// The layout of an island, "Maps/MAP_<id>": its grid, tile layers, zone anchors and adjacency, camera,
// characters, the objects laid out in the scene, bridges and clouds. The island scene is built from it and
// from the island's zone sheet.
#pragma once

#include "data/records/saved/Vector2IntSerializable.h"
#include "engine/math/Vector2Int.h"
#include "engine/serial/RecordFields.h"
#include "world/map/ZoneConfig.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

struct CellRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    ENGINE_FIELDS(CellRect, x, y, w, h)
};

// Cells given as rectangles and single cells, less the excepted ones.
struct CellArea {
    std::vector<CellRect> rects;
    std::vector<Vector2IntSerializable> cells;
    std::vector<Vector2IntSerializable> except;
    ENGINE_FIELDS(CellArea, rects, cells, except)

    // Each cell once: rectangles in order (x outer, y inner), then the single cells.
    std::vector<engine::Vector2Int> Cells() const;
};

struct WorldPoint {
    float x = 0;
    float y = 0;
    ENGINE_FIELDS(WorldPoint, x, y)
};

struct MapGridLayout {
    float cellWidth = 1.0f;
    float cellHeight = 0.5f;
    WorldPoint origin;
    ENGINE_FIELDS(MapGridLayout, cellWidth, cellHeight, origin)
};

struct WorldBounds {
    float xMin = 0;
    float yMin = 0;
    float xMax = 0;
    float yMax = 0;
    ENGINE_FIELDS(WorldBounds, xMin, yMin, xMax, yMax)
};

struct MapCameraLayout {
    float size = 5.0f;
    float minSize = 3.0f;
    float maxSize = 9.0f;
    Vector2IntSerializable start; // the cell the camera starts over
    WorldBounds bounds;
    ENGINE_FIELDS(MapCameraLayout, size, minSize, maxSize, start, bounds)
};

// One zone's neighbours, as the island's author set them; not made symmetric.
struct ZoneAdjancent {
    int zoneId = 0;
    std::vector<int> adjancentZones;
    ENGINE_FIELDS(ZoneAdjancent, zoneId, adjancentZones)
};

struct MapCharacterLayout {
    int name = 0; // CharacterName
    Vector2IntSerializable cell;
    std::string variant; // "" a worker; "Grayson" or "Supporting" a story character
    ENGINE_FIELDS(MapCharacterLayout, name, cell, variant)
};

// A value given to one field of an object's template, by the field's name.
struct MapFieldOverride {
    std::string name;
    std::string value;
    ENGINE_FIELDS(MapFieldOverride, name, value)
};

struct MapObjectLayout {
    std::string templateId; // "template" in the file
    Vector2IntSerializable cell;
    std::vector<MapFieldOverride> fields;
    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("template", &MapObjectLayout::templateId),
                               engine::Field("cell", &MapObjectLayout::cell),
                               engine::Field("fields", &MapObjectLayout::fields));
    }

    // The override of a field; none when the layout leaves the template's value.
    std::optional<std::string> FieldValue(const std::string& field) const;
};

struct MapBridgeLayout {
    std::string id;
    Vector2IntSerializable cell;
    std::vector<Vector2IntSerializable> anchorCells; // where the main character must reach it from
    std::vector<Vector2IntSerializable> pathCells;   // the cells it opens
    ENGINE_FIELDS(MapBridgeLayout, id, cell, anchorCells, pathCells)
};

struct MapLayout {
    int mapId = 0;
    MapGridLayout grid;
    CellArea buildable;
    CellArea roads;
    CellArea secondaryMinerals;
    std::vector<Vector2IntSerializable> anchors; // path-finder anchor per zone, by zone id
    std::vector<ZoneAdjancent> zoneAdjancents;
    std::vector<int> unbuildableZones;
    std::string music;
    MapCameraLayout camera;
    std::vector<MapCharacterLayout> characters;
    std::vector<MapObjectLayout> objects;
    std::vector<MapBridgeLayout> bridges;
    std::vector<CellRect> clouds;
    ENGINE_FIELDS(MapLayout, mapId, grid, buildable, roads, secondaryMinerals, anchors, zoneAdjancents,
                  unbuildableZones, music, camera, characters, objects, bridges, clouds)

    // "Maps/MAP_<id>" of the content; none (with `error` set) when it is absent or does not read.
    static std::optional<MapLayout> Load(int mapId, std::string& error);
};

// The zone sheet "MAPCONFIG_<id>"; none (with `error` set) when it is absent, does not read, or lists a
// cell twice: the island cannot start without a zone table.
std::optional<ZoneConfig> LoadZoneConfig(int mapId, std::string& error);

// What is wrong with an island's layout against its zone sheet and the design tables: every buildable
// cell in a zone, zone 0 holding the start, each zone's anchor inside it, every bridge with its design row
// and its path cells free of buildable tiles, every object id with a design row. Empty when it is sound.
std::vector<std::string> CheckMapLayout(const MapLayout& layout, const ZoneConfig& zones);

} // namespace game
