// Island layouts and zone sheets read from the content, and the checks that keep them sound.
#include "world/map/MapLayout.h"

#include "data/tables/ConfigWrapperAnimal.h"
#include "data/tables/ConfigWrapperBridge.h"
#include "data/tables/ConfigWrapperBuilding.h"
#include "data/tables/ConfigWrapperDecoration.h"
#include "data/tables/ConfigWrapperResource.h"
#include "engine/base/Log.h"
#include "engine/io/Resources.h"
#include "engine/serial/JsonRecord.h"
#include "world/grid/GridBound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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

// Grid numbers beyond these are a broken file: the shipped islands use cells of 1 x 0.5 at the origin.
constexpr float kMaxCellExtent = 1000.0f;
constexpr float kMinCellExtent = 0.001f;
constexpr float kMaxOrigin = 1e6f;

bool FiniteWithin(float v, float lo, float hi) {
    return std::isfinite(v) && v >= lo && v <= hi;
}

// What makes a layout too large or too far out to build: the box around every cell it names, and its grid's
// numbers. Empty when it fits; checked before anything is sized from it.
std::string BoundsProblem(const MapLayout& layout) {
    if (!FiniteWithin(layout.grid.cellWidth, kMinCellExtent, kMaxCellExtent) ||
        !FiniteWithin(layout.grid.cellHeight, kMinCellExtent, kMaxCellExtent))
        return "its grid's cells are not a usable size";
    if (!FiniteWithin(layout.grid.origin.x, -kMaxOrigin, kMaxOrigin) ||
        !FiniteWithin(layout.grid.origin.y, -kMaxOrigin, kMaxOrigin))
        return "its grid's origin lies out of reach";

    bool any = false;
    int64_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    auto take = [&](int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
        if (!any) {
            xMin = x0, yMin = y0, xMax = x1, yMax = y1;
            any = true;
            return;
        }
        xMin = std::min(xMin, x0), yMin = std::min(yMin, y0);
        xMax = std::max(xMax, x1), yMax = std::max(yMax, y1);
    };
    auto cell = [&](const engine::Vector2Int c) { take(c.x, c.y, c.x, c.y); };
    auto rect = [&](const CellRect& r) {
        if (r.w > 0 && r.h > 0) take(r.x, r.y, int64_t{r.x} + r.w - 1, int64_t{r.y} + r.h - 1);
    };
    for (const CellArea* area : {&layout.buildable, &layout.roads, &layout.secondaryMinerals}) {
        for (const CellRect& r : area->rects)
            rect(r);
        for (const auto& c : area->cells)
            cell(c);
    }
    for (const CellRect& r : layout.clouds)
        rect(r);
    for (const auto& c : layout.anchors)
        cell(c);
    cell(layout.camera.start);
    for (const MapCharacterLayout& character : layout.characters)
        cell(character.cell);
    for (const MapObjectLayout& object : layout.objects)
        cell(object.cell);
    for (const MapBridgeLayout& bridge : layout.bridges) {
        cell(bridge.cell);
        for (const auto& c : bridge.anchorCells)
            cell(c);
        for (const auto& c : bridge.pathCells)
            cell(c);
    }
    if (any && !GridBoxFits(xMin, yMin, xMax, yMax))
        return "its cells span (" + std::to_string(xMin) + ", " + std::to_string(yMin) + ") to (" +
               std::to_string(xMax) + ", " + std::to_string(yMax) + "), beyond the " +
               std::to_string(kMaxGridSide) + " x " + std::to_string(kMaxGridSide) + " cells within " +
               std::to_string(kMaxGridCoordinate) + " of the origin that an island may take";
    return {};
}

// Each cloud cell is a scene object of its own with a picture, about 1 KB and 45 us to build: 16384 of them
// take some 16 MB and under a second. Fog also only covers the island's own ground, so a layout may not
// cover more cells than the box of its ground holds.
constexpr int64_t kMaxCloudCells = 16384;

// Why the layout's clouds are too many to build; empty when they fit.
std::string CloudProblem(const MapLayout& layout) {
    int64_t clouds = 0;
    for (const CellRect& r : layout.clouds)
        if (r.w > 0 && r.h > 0) clouds += int64_t{r.w} * r.h;
    if (clouds == 0) return {};
    bool any = false;
    int64_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    auto take = [&](int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
        xMin = any ? std::min(xMin, x0) : x0, yMin = any ? std::min(yMin, y0) : y0;
        xMax = any ? std::max(xMax, x1) : x1, yMax = any ? std::max(yMax, y1) : y1;
        any = true;
    };
    for (const CellArea* area : {&layout.buildable, &layout.roads, &layout.secondaryMinerals}) {
        for (const CellRect& r : area->rects)
            if (r.w > 0 && r.h > 0) take(r.x, r.y, int64_t{r.x} + r.w - 1, int64_t{r.y} + r.h - 1);
        for (const auto& c : area->cells)
            take(c.x, c.y, c.x, c.y);
    }
    const int64_t ground = any ? (xMax - xMin + 1) * (yMax - yMin + 1) : 0;
    const int64_t cap = std::min(kMaxCloudCells, ground);
    if (clouds <= cap) return {};
    return "its clouds cover " + std::to_string(clouds) + " cells, more than the " + std::to_string(cap) +
           " its ground allows";
}

} // namespace

std::vector<engine::Vector2Int> CellArea::Cells() const {
    // The rectangles taken: those before the one that would pass the cap.
    std::size_t taken = 0;
    long long total = 0;
    for (; taken < rects.size(); ++taken) {
        const CellRect& rect = rects[taken];
        if (rect.w <= 0 || rect.h <= 0) continue;
        total += static_cast<long long>(rect.w) * rect.h;
        if (total > kMaxAreaCells) break;
    }
    // What has been given is marked on a grid over the box of the cells given, when that box is not much
    // larger than they are (an island's ground is); else in hash sets. Tens of thousands of cells are
    // hashed twice each otherwise.
    int64_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool any = false;
    auto widen = [&](int64_t ax, int64_t ay, int64_t bx, int64_t by) {
        x0 = any ? std::min(x0, ax) : ax, y0 = any ? std::min(y0, ay) : ay;
        x1 = any ? std::max(x1, bx) : bx, y1 = any ? std::max(y1, by) : by;
        any = true;
    };
    for (std::size_t i = 0; i < taken; ++i) {
        const CellRect& r = rects[i];
        if (r.w > 0 && r.h > 0) widen(r.x, r.y, int64_t{r.x} + r.w - 1, int64_t{r.y} + r.h - 1);
    }
    for (const auto& cell : cells)
        widen(cell.x, cell.y, cell.x, cell.y);
    const int64_t height = y1 - y0 + 1;
    const int64_t box = any ? (x1 - x0 + 1) * height : 0;
    // A rectangle past the 32-bit limits gives wrapped cells outside the box: such areas keep to the sets.
    const bool onGrid = any && x1 <= INT32_MAX && y1 <= INT32_MAX &&
                        box <= 4 * (total + static_cast<long long>(cells.size())) + 4096;

    enum : uint8_t { kFree = 0, kSeen = 1, kExcepted = 2 };
    std::vector<uint8_t> marks(onGrid ? static_cast<std::size_t>(box) : 0, kFree);
    auto slot = [&](engine::Vector2Int c) -> uint8_t* {
        if (c.x < x0 || c.x > x1 || c.y < y0 || c.y > y1) return nullptr;
        return &marks[static_cast<std::size_t>((int64_t{c.x} - x0) * height + (int64_t{c.y} - y0))];
    };
    std::unordered_set<engine::Vector2Int> excepted;
    std::unordered_set<engine::Vector2Int> seen;
    if (onGrid) {
        for (const auto& cell : except)
            if (uint8_t* mark = slot(cell)) *mark = kExcepted;
    } else {
        excepted.insert(except.begin(), except.end());
    }
    std::vector<engine::Vector2Int> result;
    // Room for every cell given at once: growing a list of tens of thousands of cells step by step
    // reallocates and copies it a dozen times.
    result.reserve(static_cast<std::size_t>(std::min(total, kMaxAreaCells)) + cells.size());
    auto add = [&](engine::Vector2Int cell) {
        if (onGrid) {
            uint8_t* mark = slot(cell);
            if (*mark != kFree) return;
            *mark = kSeen;
            result.push_back(cell);
        } else if (!excepted.contains(cell) && seen.insert(cell).second) {
            result.push_back(cell);
        }
    };
    for (std::size_t i = 0; i < taken; ++i) {
        const CellRect& rect = rects[i];
        if (rect.w <= 0 || rect.h <= 0) continue;
        // 64-bit edges: a rectangle reaching past the 32-bit limits ends instead of wrapping.
        for (int64_t x = rect.x; x < int64_t{rect.x} + rect.w; ++x)
            for (int64_t y = rect.y; y < int64_t{rect.y} + rect.h; ++y)
                add({static_cast<int32_t>(x), static_cast<int32_t>(y)});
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
    if (layout) {
        if (std::string problem = BoundsProblem(*layout); !problem.empty()) {
            error = "Maps/MAP_" + std::to_string(mapId) + " is refused: " + problem;
            return std::nullopt;
        }
        // A laid-out object off the build grid (the box of the buildable cells) or on a cell an earlier one
        // takes is left out, so that the grid never holds an object it cannot place.
        const std::vector<engine::Vector2Int> ground = layout->buildable.Cells();
        engine::Vector2Int lo = ground.empty() ? engine::Vector2Int{} : ground.front(), hi = lo;
        for (const engine::Vector2Int c : ground) {
            lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
            hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
        }
        std::unordered_set<engine::Vector2Int> taken;
        std::erase_if(layout->objects, [&](const MapObjectLayout& object) {
            const engine::Vector2Int c = object.cell;
            const char* why = nullptr;
            if (ground.empty() || c.x < lo.x || c.x > hi.x || c.y < lo.y || c.y > hi.y)
                why = "lies off the grid";
            else if (!taken.insert(c).second)
                why = "overlaps another object";
            if (why == nullptr) return false;
            engine::Log::Error("Maps/MAP_" + std::to_string(mapId) + ": the object " + object.templateId +
                               " at " + CellText(c) + " " + why + " and is left out");
            return true;
        });
        // Too much fog is not worth a bare island in place of the player's: the island comes up clear.
        if (std::string problem = CloudProblem(*layout); !problem.empty()) {
            engine::Log::Error("Maps/MAP_" + std::to_string(mapId) + ": " + problem +
                               "; the island comes up without clouds");
            layout->clouds.clear();
        }
    }
    return layout;
}

std::optional<ZoneConfig> LoadZoneConfig(int mapId, std::string& error) {
    const std::string name = "MAPCONFIG_" + std::to_string(mapId);
    auto config = ReadContent<ZoneConfig>(name, error);
    if (!config) return config;
    // The first cell listed a second time, in the sheet's order. A sheet's cells fill a compact box, so a
    // flag per cell of that box finds it without a set node per cell; a box much larger than the list (a
    // stray far-off cell) is checked with a set.
    std::size_t listed = 0;
    std::int64_t minX = 0, minY = 0, maxX = -1, maxY = -1;
    for (const ZoneData& zone : config->zones) {
        for (const auto& cell : zone.positionsWithin) {
            if (listed++ == 0) {
                minX = maxX = cell.x;
                minY = maxY = cell.y;
            }
            minX = std::min<std::int64_t>(minX, cell.x);
            maxX = std::max<std::int64_t>(maxX, cell.x);
            minY = std::min<std::int64_t>(minY, cell.y);
            maxY = std::max<std::int64_t>(maxY, cell.y);
        }
    }
    const std::int64_t width = maxX - minX + 1;
    const std::int64_t height = maxY - minY + 1;
    std::vector<bool> inBox;
    std::unordered_set<engine::Vector2Int> inSet;
    const bool box = listed > 0 && width <= (1 << 20) && height <= (1 << 20) &&
                     width * height <= 4 * static_cast<std::int64_t>(listed) + 4096;
    if (box) {
        inBox.assign(static_cast<std::size_t>(width * height), false);
    } else {
        inSet.reserve(listed);
    }
    for (const ZoneData& zone : config->zones) {
        for (const auto& cell : zone.positionsWithin) {
            bool again = false;
            if (box) {
                const auto at = static_cast<std::size_t>((cell.y - minY) * width + (cell.x - minX));
                again = inBox[at];
                inBox[at] = true;
            } else {
                again = !inSet.insert(cell).second;
            }
            if (again) {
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
