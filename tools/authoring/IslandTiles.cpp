// The island file's objects and clouds as tile layers, through the map authoring helper, and back.
#include "IslandTiles.h"

#include "MapToolHelper.h"
#include "engine/math/Vector2Int.h"
#include "engine/scene/GameObject.h"
#include "engine/world2d/Grid.h"
#include "engine/world2d/TileLayer.h"
#include "world/grid/GridBuildSystem.h"

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace tools {

namespace {

using engine::Vector2Int;

// Cells in the order of the tile layers: x ascending, then y ascending.
struct CellOrder {
    // The order by x first is relied on elsewhere: CoverCells takes the smallest cell as the
    // corner of its next rectangle, and ToObjects appends new tiles in this order. (1, 5) comes
    // before (2, 0).
    bool operator()(Vector2Int a, Vector2Int b) const { return a.x != b.x ? a.x < b.x : a.y < b.y; }
};
using CellSet = std::set<Vector2Int, CellOrder>;

std::string CellText(Vector2Int cell) {
    return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

// `out` is written only on success, so a failed read leaves the caller's value alone. A number
// written with a fraction, such as 3.0, does not read.
bool ReadInt(const OrderedJson& object, const char* key, int32_t& out) {
    if (!object.is_object()) return false;
    auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) return false;
    // Read at 64 bits and checked before the cast, since 3000000000 would otherwise turn into a
    // different 32-bit number.
    const auto value = it->get<int64_t>();
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

// A failure on "y" leaves `cell.x` already written, so the cell counts only when this returns
// true.
bool ReadCell(const OrderedJson& value, Vector2Int& cell) {
    return ReadInt(value, "x", cell.x) && ReadInt(value, "y", cell.y);
}

OrderedJson CellJson(Vector2Int cell) {
    OrderedJson json = OrderedJson::object();
    json["x"] = cell.x;
    json["y"] = cell.y;
    return json;
}

// A list member; a missing one reads as empty.
const OrderedJson* ListMember(const OrderedJson& object, const char* key, std::string& error,
                              const std::string& where) {
    // Static, because callers go on using the returned pointer after this function has ended. A
    // null result means that `error` is set.
    static const OrderedJson empty = OrderedJson::array();
    auto it = object.find(key);
    if (it == object.end()) return &empty;
    if (!it->is_array()) {
        error = where + "\"" + key + "\" is not a list";
        return nullptr;
    }
    return &*it;
}

// One laid-out object entry: its template and cell, and whether it gives its template field values.
struct ObjectEntry {
    std::string name;
    Vector2Int cell;
    bool hasFields = false;
};

// Stops at the first entry that does not read. Given an empty `entries`, success leaves entries[i]
// describing list[i]; ToTiles and ToObjects use one index for both.
bool ReadObjects(const OrderedJson& list, std::vector<ObjectEntry>& entries, std::string& error,
                 const std::string& where) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const OrderedJson& entry = list[i];
        const std::string at = where + "object " + std::to_string(i) + ": ";
        if (!entry.is_object() || !entry.contains("template") || !entry["template"].is_string() ||
            entry["template"].get<std::string>().empty()) {
            error = at + "no template";
            return false;
        }
        ObjectEntry read;
        read.name = entry["template"].get<std::string>();
        if (!entry.contains("cell") || !ReadCell(entry["cell"], read.cell)) {
            error = at + "no cell";
            return false;
        }
        if (auto fields = entry.find("fields"); fields != entry.end()) {
            if (!fields->is_array()) {
                error = at + "\"fields\" is not a list";
                return false;
            }
            // An empty "fields" list counts as no values, so such an entry can still become a
            // tile.
            read.hasFields = !fields->empty();
        }
        entries.push_back(std::move(read));
    }
    return true;
}

struct CellRect {
    int32_t x = 0, y = 0, w = 0, h = 0;
};

// Rectangles of zero or negative size count no cells but are still stored, so that rects[i]
// matches list[i] in ToObjects. A cell shared by two rectangles counts twice toward the limit.
bool ReadRects(const OrderedJson& list, std::vector<CellRect>& rects, std::string& error) {
    long long total = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        CellRect rect;
        if (!ReadInt(list[i], "x", rect.x) || !ReadInt(list[i], "y", rect.y) ||
            !ReadInt(list[i], "w", rect.w) || !ReadInt(list[i], "h", rect.h)) {
            error = "cloud rectangle " + std::to_string(i) + " does not read";
            return false;
        }
        // Multiplied as long long: 100000 by 100000 is 10000000000, past 32 bits. The limit is
        // checked after each rectangle, so the sum is at most the limit plus one product and
        // cannot overflow.
        if (rect.w > 0 && rect.h > 0) total += static_cast<long long>(rect.w) * rect.h;
        if (total > IslandTiles::MAX_CLOUD_CELLS) {
            error = "the cloud rectangles hold more than " + std::to_string(IslandTiles::MAX_CLOUD_CELLS) +
                    " cells";
            return false;
        }
        rects.push_back(rect);
    }
    return true;
}

// The set takes a cell once, however many rectangles hold it. Run this on what ReadRects accepted,
// as its limit is what bounds these loops.
void AddRectCells(const CellRect& rect, CellSet& cells) {
    for (int32_t x = rect.x; rect.w > 0 && x < rect.x + rect.w; ++x)
        for (int32_t y = rect.y; rect.h > 0 && y < rect.y + rect.h; ++y)
            cells.insert({x, y});
}

// The map brings the groups out sorted by tile name, while the cells of a group keep the order
// TileCells gives them. ReadLayer does not look at "bounds" on the way back.
OrderedJson LayerJson(const engine::TileLayer& layer) {
    std::map<std::string, std::vector<Vector2Int>> byName;
    for (const Vector2Int cell : layer.TileCells())
        byName[layer.GetTile(cell)->name].push_back(cell);
    OrderedJson bounds = OrderedJson::object();
    bounds["x"] = layer.cellBounds().position.x;
    bounds["y"] = layer.cellBounds().position.y;
    bounds["w"] = layer.cellBounds().size.x;
    bounds["h"] = layer.cellBounds().size.y;
    OrderedJson tiles = OrderedJson::array();
    for (const auto& [name, cells] : byName) {
        OrderedJson group = OrderedJson::object();
        group["tile"] = name;
        group["cells"] = OrderedJson::array();
        for (const Vector2Int cell : cells)
            group["cells"].push_back(CellJson(cell));
        tiles.push_back(std::move(group));
    }
    OrderedJson json = OrderedJson::object();
    json["bounds"] = std::move(bounds);
    json["tiles"] = std::move(tiles);
    return json;
}

// The tiles of one layer of the tile form, by cell; a cell given two tiles does not read.
bool ReadLayer(const OrderedJson& tiles, const char* key, std::map<Vector2Int, std::string, CellOrder>& out,
               std::string& error) {
    // A layer left out counts as one without tiles. For "templates" this means that ToObjects can
    // keep an entry only through the tile form's "objects" list.
    auto layer = tiles.find(key);
    if (layer == tiles.end()) return true;
    const OrderedJson* groups =
        layer->is_object() ? ListMember(*layer, "tiles", error, std::string(key) + ": ") : nullptr;
    if (groups == nullptr) {
        // ListMember has already given its reason when "tiles" is not a list; this text is for a
        // layer that is not an object at all. It relies on `error` being empty on entry.
        if (error.empty()) error = std::string("\"") + key + "\" is not a layer";
        return false;
    }
    for (const OrderedJson& group : *groups) {
        if (!group.is_object() || !group.contains("tile") || !group["tile"].is_string() ||
            group["tile"].get<std::string>().empty()) {
            error = std::string(key) + ": a tile without a name";
            return false;
        }
        const std::string name = group["tile"].get<std::string>();
        const OrderedJson* cells = ListMember(group, "cells", error, std::string(key) + " " + name + ": ");
        if (cells == nullptr) return false;
        for (const OrderedJson& value : *cells) {
            Vector2Int cell;
            if (!ReadCell(value, cell)) {
                error = std::string(key) + " " + name + ": a cell does not read";
                return false;
            }
            // A repeated cell is refused even when both tiles have the same name.
            if (!out.emplace(cell, name).second) {
                error = std::string(key) + ": the cell " + CellText(cell) + " carries two tiles";
                return false;
            }
        }
    }
    return true;
}

// Rectangles over the cells: each from the first cell left (x, then y), as tall as the cells run along y,
// then as wide as whole columns of that height follow along x.
std::vector<CellRect> CoverCells(CellSet cells) {
    // For the cells (0, 0), (0, 1), (1, 0), (1, 1) and (2, 0), the first start is (0, 0). The
    // height grows to 2, the width stops at 2 because (2, 1) is missing, and the four cells are
    // erased. (2, 0) then becomes a rectangle of one cell. No cell is covered twice.
    std::vector<CellRect> rects;
    while (!cells.empty()) {
        const Vector2Int start = *cells.begin();
        CellRect rect{start.x, start.y, 1, 1};
        while (cells.contains({start.x, start.y + rect.h}))
            ++rect.h;
        // True when `cells` holds the whole column at x over the current height, so the height
        // must be final before the width grows.
        auto columnFree = [&](int32_t x) {
            for (int32_t y = start.y; y < start.y + rect.h; ++y)
                if (!cells.contains({x, y})) return false;
            return true;
        };
        while (columnFree(start.x + rect.w))
            ++rect.w;
        for (int32_t x = rect.x; x < rect.x + rect.w; ++x)
            for (int32_t y = rect.y; y < rect.y + rect.h; ++y)
                cells.erase({x, y});
        rects.push_back(rect);
    }
    return rects;
}

OrderedJson RectJson(const CellRect& rect) {
    OrderedJson json = OrderedJson::object();
    json["x"] = rect.x;
    json["y"] = rect.y;
    json["w"] = rect.w;
    json["h"] = rect.h;
    return json;
}

// Walks objects and lists itself to put a space after each colon and comma, as in {"x": 1, "y":
// 2}; only plain values and keys go through dump. The `true` given to dump escapes characters
// outside ASCII.
std::string Compact(const OrderedJson& value) {
    if (value.is_object()) {
        std::string text = "{";
        bool first = true;
        for (const auto& [key, member] : value.items()) {
            if (!first) text += ", ";
            first = false;
            text += OrderedJson(key).dump(-1, ' ', true) + ": " + Compact(member);
        }
        return text + "}";
    }
    if (value.is_array()) {
        std::string text = "[";
        for (std::size_t i = 0; i < value.size(); ++i)
            text += (i > 0 ? ", " : "") + Compact(value[i]);
        return text + "]";
    }
    return value.dump(-1, ' ', true);
}

// Objects opened member by member down to `objectDepth`; a non-empty list of objects met there, one entry
// per line; everything else on one line.
std::string Readable(const OrderedJson& value, int depth, int objectDepth) {
    // One space for each level: members stand one space deeper than the brace or bracket that
    // closes them.
    const std::string pad(static_cast<std::size_t>(depth + 1), ' ');
    const std::string close(static_cast<std::size_t>(depth), ' ');
    if (value.is_object() && depth < objectDepth && !value.empty()) {
        std::string text = "{\n";
        bool first = true;
        for (const auto& [key, member] : value.items()) {
            if (!first) text += ",\n";
            first = false;
            text +=
                pad + OrderedJson(key).dump(-1, ' ', true) + ": " + Readable(member, depth + 1, objectDepth);
        }
        return text + "\n" + close + "}";
    }
    // Only the first element decides the layout, so a mixed list follows the kind of its first
    // value.
    if (value.is_array() && !value.empty() && value[0].is_object()) {
        std::string text = "[\n";
        for (std::size_t i = 0; i < value.size(); ++i)
            text += (i > 0 ? ",\n" : "") + pad + Compact(value[i]);
        return text + "\n" + close + "]";
    }
    return Compact(value);
}

} // namespace

// Reads and checks the whole file, then builds the scene and runs the helper, then writes the
// layers and the entries that stayed. Every failing return comes before the first scene object is
// created, so none has anything to destroy; a new check belongs there too.
std::optional<OrderedJson> IslandTiles::ToTiles(const OrderedJson& island, std::string& error,
                                                std::vector<std::string>* notes) {
    int32_t mapId = 0;
    if (!island.is_object() || !ReadInt(island, "mapId", mapId)) {
        error = "the island file has no \"mapId\"";
        return std::nullopt;
    }
    // The fallback for members that are missing or not numbers. Cell size and origin only serve
    // the scene; the tile form does not carry them.
    engine::Vector3 cellSize{1.0f, 0.5f, 1.0f};
    engine::Vector3 origin{};
    if (auto grid = island.find("grid"); grid != island.end() && grid->is_object()) {
        if (grid->contains("cellWidth") && (*grid)["cellWidth"].is_number())
            cellSize.x = (*grid)["cellWidth"].get<float>();
        if (grid->contains("cellHeight") && (*grid)["cellHeight"].is_number())
            cellSize.y = (*grid)["cellHeight"].get<float>();
        if (auto at = grid->find("origin"); at != grid->end() && at->is_object()) {
            if (at->contains("x") && (*at)["x"].is_number()) origin.x = (*at)["x"].get<float>();
            if (at->contains("y") && (*at)["y"].is_number()) origin.y = (*at)["y"].get<float>();
        }
    }
    // Written as a negation so that a NaN fails as well as zero and negative sizes.
    if (!(cellSize.x > 0) || !(cellSize.y > 0)) {
        error = "the island's cells have no size";
        return std::nullopt;
    }
    const OrderedJson* objects = ListMember(island, "objects", error, "");
    // Each list is looked up only when the one before it was found good, so `error` keeps the
    // first failure and a non-null `clouds` means `objects` is non-null too.
    const OrderedJson* clouds = objects != nullptr ? ListMember(island, "clouds", error, "") : nullptr;
    std::vector<ObjectEntry> entries;
    std::vector<CellRect> rects;
    if (clouds == nullptr || !ReadObjects(*objects, entries, error, "") || !ReadRects(*clouds, rects, error))
        return std::nullopt;

    // The scene as an island scene lays it out: the grid, its build grid and the two holders.
    auto* gridObject = engine::GameObject::Create("Grid");
    gridObject->transform().localPosition = origin;
    auto* grid = gridObject->AddComponent<engine::Grid>();
    grid->cellSize = cellSize;
    auto* build = gridObject->AddComponent<game::GridBuildSystem>();
    build->gridLayout = grid;
    auto* templates = engine::GameObject::Create("Templates", gridObject);
    auto* cloudHolder = engine::GameObject::Create("Clouds", gridObject);
    build->templateTileMap = templates;
    build->cloudTileMap = cloudHolder;
    auto* helper = gridObject->AddComponent<MapToolHelper>();
    // Set here so that the helper's BuildGrid works on this scene and does not fall back to
    // GridBuildSystem::Instance.
    helper->gbs = build;

    // Children at their cells' centres, where the cell under them is exact.
    std::vector<bool> stays(entries.size(), false);
    // Each child with the index of its entry. Entries held back below have no child and are marked
    // in `stays` at once.
    std::vector<std::pair<engine::GameObject*, std::size_t>> laid;
    std::set<std::string> names;
    std::unordered_set<Vector2Int> tiled;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ObjectEntry& entry = entries[i];
        const bool becomesTile = MapToolHelper::IsTemplateName(entry.name);
        // Tested before the cell is claimed in `tiled`, so an entry with field values does not
        // occupy its cell and a plain one there can still become the tile.
        if (becomesTile && entry.hasFields) {
            stays[i] = true;
            if (notes)
                notes->push_back(entry.name + " at " + CellText(entry.cell) +
                                 " gives field values: kept as an object");
            continue;
        }
        // A layer cell holds one tile, so only the first taker is laid out. With b_01 and then
        // r_02 at (3, 4), b_01 becomes the tile and r_02 stays an object. Names the helper does
        // not take never enter `tiled`.
        if (becomesTile && !tiled.insert(entry.cell).second) {
            stays[i] = true;
            if (notes)
                notes->push_back(entry.name + " at " + CellText(entry.cell) +
                                 " shares its cell: kept as an object");
            continue;
        }
        // Names the helper does not take are laid out as well; it leaves them under the holder,
        // where the pass over `laid` finds them.
        auto* child = engine::GameObject::Create(entry.name, templates);
        child->transform().SetPosition(grid->GetCellCenterWorld(entry.cell));
        laid.emplace_back(child, i);
        names.insert(entry.name);
    }
    // Gathered in a set, so overlapping rectangles give one cloud object for each cell.
    CellSet cloudCells;
    for (const CellRect& rect : rects)
        AddRectCells(rect, cloudCells);
    for (const Vector2Int cell : cloudCells)
        engine::GameObject::Create(CLOUD_TILE, cloudHolder)
            ->transform()
            .SetPosition(grid->GetCellCenterWorld(cell));

    // The helper leaves a child in place when no tile has its name, so every name laid out gets
    // one. The name is all that LayerJson reads from a tile.
    for (const std::string& name : names)
        helper->tileBases.push_back(std::make_shared<const engine::Tile>(engine::Tile{name, nullptr, {}}));
    helper->tileBases.push_back(std::make_shared<const engine::Tile>(engine::Tile{CLOUD_TILE, nullptr, {}}));
    // The order matters: the first call sets the tiles, the second shrinks the bounds to them, and
    // LayerJson writes those bounds.
    helper->ReplaceTemplateWithTile();
    helper->ReplaceTileWithTemplate();

    // The helper takes a replaced child out of its holder, so one still under `templates` did not
    // become a tile. The pointers can still be read because destroyed objects last until the end
    // of the frame.
    for (const auto& [child, index] : laid)
        if (child->parent() == templates) stays[index] = true;
    OrderedJson result = OrderedJson::object();
    result["mapId"] = mapId;
    result["templates"] = LayerJson(*helper->TemplateHolderTileMap());
    result["clouds"] = LayerJson(*helper->CloudTileMap());
    result["objects"] = OrderedJson::array();
    // Copied from the file's own entry and not rebuilt from ObjectEntry, because ToObjects
    // recognises a kept entry by comparing it whole.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (stays[i]) result["objects"].push_back((*objects)[i]);
    engine::Object::Destroy(gridObject);
    return result;
}

// Goes through the island's entries in file order and lets each claim the tile or kept object that
// stands for it. A claimed entry is copied unchanged, an entry without a match is dropped, and
// whatever nobody claimed is appended. The arguments themselves are not modified.
std::optional<OrderedJson> IslandTiles::ToObjects(const OrderedJson& tiles, const OrderedJson& island,
                                                  std::string& error) {
    int32_t islandId = 0;
    int32_t tilesId = 0;
    if (!island.is_object() || !ReadInt(island, "mapId", islandId)) {
        error = "the island file has no \"mapId\"";
        return std::nullopt;
    }
    if (!tiles.is_object() || !ReadInt(tiles, "mapId", tilesId)) {
        error = "the tile file has no \"mapId\"";
        return std::nullopt;
    }
    if (islandId != tilesId) {
        error = "the tile file describes island " + std::to_string(tilesId) + ", the island file island " +
                std::to_string(islandId);
        return std::nullopt;
    }
    std::map<Vector2Int, std::string, CellOrder> tileAt;
    std::map<Vector2Int, std::string, CellOrder> cloudAt;
    if (!ReadLayer(tiles, "templates", tileAt, error) || !ReadLayer(tiles, "clouds", cloudAt, error))
        return std::nullopt;
    const OrderedJson* kept = ListMember(tiles, "objects", error, "the tile file: ");
    const OrderedJson* objects = kept != nullptr ? ListMember(island, "objects", error, "") : nullptr;
    const OrderedJson* clouds = objects != nullptr ? ListMember(island, "clouds", error, "") : nullptr;
    std::vector<ObjectEntry> keptEntries;
    std::vector<ObjectEntry> entries;
    std::vector<CellRect> rects;
    if (clouds == nullptr || !ReadObjects(*kept, keptEntries, error, "the tile file: ") ||
        !ReadObjects(*objects, entries, error, "") || !ReadRects(*clouds, rects, error))
        return std::nullopt;

    // The entries that still stand keep their places; what the tile form adds follows, tiles in cell order.
    OrderedJson outObjects = OrderedJson::array();
    // Lets equal kept entries be claimed one at a time: two identical entries in the island need
    // two copies here.
    std::vector<bool> keptUsed(kept->size(), false);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].hasFields) {
            auto tile = tileAt.find(entries[i].cell);
            if (tile != tileAt.end() && tile->second == entries[i].name) {
                outObjects.push_back((*objects)[i]);
                // A tile stands for one entry. With two entries b_01 at (3, 4), the first claims
                // the tile and the second must find its copy among the kept objects.
                tileAt.erase(tile);
                continue;
            }
        }
        // The whole entry is compared, so an object changed in the tile form no longer matches its
        // old entry: the old one is dropped and the changed one is appended further down.
        for (std::size_t k = 0; k < kept->size(); ++k) {
            if (!keptUsed[k] && (*kept)[k] == (*objects)[i]) {
                keptUsed[k] = true;
                outObjects.push_back((*objects)[i]);
                break;
            }
        }
    }
    // Only tiles without an entry are left. If the tile at (3, 4) changed from b_01 to b_02, the
    // old entry was dropped above and b_02 is added here with just its template and cell.
    for (const auto& [cell, name] : tileAt) {
        OrderedJson entry = OrderedJson::object();
        entry["template"] = name;
        entry["cell"] = CellJson(cell);
        outObjects.push_back(std::move(entry));
    }
    for (std::size_t k = 0; k < kept->size(); ++k)
        if (!keptUsed[k]) outObjects.push_back((*kept)[k]);

    // Rectangles wholly under clouds stay; the cells left over get new ones.
    CellSet left;
    // Only the cells count from here on; the names of the cloud tiles are not looked at.
    for (const auto& entry : cloudAt)
        left.insert(entry.first);
    OrderedJson outClouds = OrderedJson::array();
    CellSet covered;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        CellSet cells;
        AddRectCells(rects[i], cells);
        // all_of is true for an empty set, so emptiness is tested first and a rectangle without
        // cells is dropped. The test uses `cloudAt`, not `left`, so that overlapping rectangles
        // can both stay.
        if (cells.empty() ||
            !std::all_of(cells.begin(), cells.end(), [&](Vector2Int cell) { return cloudAt.contains(cell); }))
            continue;
        outClouds.push_back((*clouds)[i]);
        covered.insert(cells.begin(), cells.end());
    }
    for (const Vector2Int cell : covered)
        left.erase(cell);
    // If the cloud at (1, 0) was removed from a rectangle 3 wide and 1 high at (0, 0), that
    // rectangle is gone, and (0, 0) and (2, 0) each get a new one unless another rectangle covers
    // them.
    for (const CellRect& rect : CoverCells(std::move(left)))
        outClouds.push_back(RectJson(rect));

    // Assigning to a member that exists keeps its position in the ordered JSON; a list the file
    // did not have is added at the end.
    OrderedJson result = island;
    result["objects"] = std::move(outObjects);
    result["clouds"] = std::move(outClouds);
    return result;
}

// Depth 1 opens just the outermost object: "objects" and "clouds" get one entry per line, indented
// by two spaces, and a member such as "grid" stays on one line.
std::string IslandTiles::WriteIsland(const OrderedJson& island) {
    return Readable(island, 0, 1) + "\n";
}

// Depth 2 also opens the two layers, so "bounds" takes one line and each tile group has its own,
// indented by three spaces.
std::string IslandTiles::WriteTiles(const OrderedJson& tiles) {
    return Readable(tiles, 0, 2) + "\n";
}

} // namespace tools
