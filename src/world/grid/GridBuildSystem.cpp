// The build grid: a dense array of occupancy sets over the build layer's compressed extent.
#include "world/grid/GridBuildSystem.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/world2d/Camera.h"
#include "engine/world2d/Grid.h"
#include "engine/world2d/TileLayer.h"

#include <algorithm>
#include <string>
#include <vector>

namespace game {

namespace {
// Cell size for the static conversions that CellToWorld and WorldToCell fall back on when
// gridLayout is gone.
constexpr engine::Vector3 kDefaultCellSize{1, 0.5f, 1};
} // namespace

engine::TilePtr GridBuildSystem::TileBase(TileType type) {
    const auto i = static_cast<std::size_t>(type);
    // An out-of-range value gives the same null as TileType::None; a negative one becomes a huge
    // index in the cast and fails this test too.
    return i < tileBases_.size() ? tileBases_[i] : nullptr;
}

// The table takes the tile fields as they are now, so a field assigned later does not reach
// TileBase until an instance registers again.
void GridBuildSystem::OnRegistration() {
    // Built in this order: None, Placeable, Unplaceable, Buildable.
    tileBases_ = {};
    tileBases_[static_cast<std::size_t>(TileType::None)] = nullptr;
    tileBases_[static_cast<std::size_t>(TileType::Placeable)] = greenTileBase;
    tileBases_[static_cast<std::size_t>(TileType::Unplaceable)] = redTileBase;
    tileBases_[static_cast<std::size_t>(TileType::Buildable)] = buildableTileBase;
}

// An instance that is no longer the registered one leaves the table alone, since it may already
// hold the tiles of its successor.
void GridBuildSystem::OnDestroy() {
    // The table is the class's, but its tiles belong to this scene: a later scene registers its own.
    if (Instance() == this) tileBases_ = {};
    SceneService<GridBuildSystem>::OnDestroy();
}

// Both error exits leave an empty extent and no sets. SetAt then finds nothing for any cell, so no
// cell is placeable and subscriptions are silently skipped. A second call replaces every set,
// which drops all earlier subscriptions, so objects must be placed after it.
void GridBuildSystem::InitMap() {
    engine::TileLayer* layer = buildableTileMap.Get();
    if (layer == nullptr) {
        engine::Log::Error("GridBuildSystem: no buildable tile map; the build grid is empty");
        extent_ = {};
        occupiedTiles_.clear();
        return;
    }
    // The box is measured before the layer's bounds are compressed: a cell near the 32-bit limits would
    // overflow their size, and a far one would make the tables below gigabytes.
    const std::vector<engine::Vector2Int> cells = layer->TileCells();
    if (!cells.empty()) {
        int64_t xMin = cells.front().x, yMin = cells.front().y, xMax = xMin, yMax = yMin;
        for (const engine::Vector2Int cell : cells) {
            // The explicit int64_t is needed because the two arguments differ in width. Both ends
            // are inclusive: x from 0 to 1023 is a difference of 1023 and passes the limit of
            // 1024, while 0 to 1024 is refused.
            xMin = std::min<int64_t>(xMin, cell.x);
            yMin = std::min<int64_t>(yMin, cell.y);
            xMax = std::max<int64_t>(xMax, cell.x);
            yMax = std::max<int64_t>(yMax, cell.y);
        }
        if (!GridBoxFits(xMin, yMin, xMax, yMax)) {
            engine::Log::Error("GridBuildSystem: the build layer spans (" + std::to_string(xMin) + ", " +
                               std::to_string(yMin) + ") to (" + std::to_string(xMax) + ", " +
                               std::to_string(yMax) +
                               "), beyond what an island may take; the build grid "
                               "is empty");
            extent_ = {};
            occupiedTiles_.clear();
            return;
        }
    }
    layer->CompressBounds();
    extent_ = GridBound(layer->cellBounds());
    // The empty case is tested first because a negative size would turn into a huge count.
    // Otherwise there is one set per cell of the box, tiles or not: 32 x 32 gives 1024 sets.
    occupiedTiles_.assign(extent_.IsEmpty() ? 0 : static_cast<std::size_t>(extent_.size.x) * extent_.size.y,
                          SceneObjectSet{});
}

// Cells are stored column by column, with y running fastest. With the extent at (-3, 2) and size
// (4, 5), cell (-1, 4) becomes x = 2, y = 2 and index 2 * 5 + 2 = 12 of 20. The Contains test
// keeps both differences from being negative before the cast. The pointer holds until InitMap
// refills the table.
SceneObjectSet* GridBuildSystem::SetAt(engine::Vector2Int cell) {
    if (!extent_.Contains(cell)) return nullptr;
    const auto x = static_cast<std::size_t>(cell.x - extent_.position.x);
    const auto y = static_cast<std::size_t>(cell.y - extent_.position.y);
    return &occupiedTiles_[x * static_cast<std::size_t>(extent_.size.y) + y];
}

const SceneObjectSet* GridBuildSystem::SetAt(engine::Vector2Int cell) const {
    // Casting const away only reuses the lookup: the other overload computes an address and
    // changes nothing, and the result is const again.
    return const_cast<GridBuildSystem*>(this)->SetAt(cell);
}

bool GridBuildSystem::IsTilePlaceable(engine::Vector2Int cell) const {
    const SceneObjectSet* objects = SetAt(cell);
    // A set counts its stale entries too, so a cell stays blocked by a destroyed object until that
    // entry is removed.
    if (objects == nullptr || !objects->empty()) return false;
    const engine::TileLayer* layer = buildableTileMap.Get();
    const engine::TilePtr buildable = TileBase(TileType::Buildable);
    // Without the null test on buildable, an unset Buildable tile would match any cell whose
    // GetTile result is null.
    return layer != nullptr && buildable != nullptr && layer->GetTile(cell) == buildable;
}

// An area with no cells counts as free, because the loop never runs.
bool GridBuildSystem::CanTakeArea(const GridBound& area) const {
    for (const engine::Vector2Int cell : area.AllPositionsWithin()) {
        if (!IsTilePlaceable(cell)) return false;
    }
    return true;
}

bool GridBuildSystem::TryGetObjectsAtTile(engine::Vector2Int cell, const SceneObjectSet*& objects) const {
    objects = SetAt(cell);
    return objects != nullptr;
}

const SceneObjectSet& GridBuildSystem::GetAllObjectAtTile(engine::Vector2Int cell) const {
    const SceneObjectSet* objects = SetAt(cell);
    // Returning the member emptySet_ lets the result be a reference in both cases, so no set is
    // copied per query.
    return objects != nullptr ? *objects : emptySet_;
}

// A set holds an object once, so subscribing the same cell twice still takes only one removal to
// free it.
void GridBuildSystem::SubscribeOccupiedTiles(const GridBound& bounds, engine::GameObject* object) {
    for (const engine::Vector2Int cell : bounds.AllPositionsWithin()) {
        if (SceneObjectSet* objects = SetAt(cell)) objects->Add(object);
    }
}

// The bounds must be those used when subscribing. If an object's area is moved first, its old
// cells stay taken.
void GridBuildSystem::UnsubscribeOccupiedTiles(const GridBound& bounds, const engine::GameObject* object) {
    for (const engine::Vector2Int cell : bounds.AllPositionsWithin()) {
        if (SceneObjectSet* objects = SetAt(cell)) objects->Remove(object);
    }
}

// An object still subscribed under the area turns its own cells red, so it has to leave the grid
// before its preview can be green. For a 2 x 2 area with one taken cell, three tiles are green,
// one is red and the event gets false. Without a preview layer the result is still worked out and
// announced. An area with no cells announces true, even with forceAllRed.
void GridBuildSystem::DrawMoveTiles(const GridBound& area, bool forceAllRed) {
    engine::TileLayer* preview = tempTileMap.Get();
    if (preview == nullptr) engine::Log::Error("GridBuildSystem: no move-preview tile map to draw on");
    ClearArea();
    bool allGreen = true;
    for (const engine::Vector2Int cell : area.AllPositionsWithin()) {
        const bool red = forceAllRed || !IsTilePlaceable(cell);
        if (red) allGreen = false;
        if (preview != nullptr)
            preview->SetTile(cell, TileBase(red ? TileType::Unplaceable : TileType::Placeable));
    }
    onDrawMoveTiles.Invoke(allGreen);
}

void GridBuildSystem::ClearArea() {
    if (engine::TileLayer* preview = tempTileMap.Get()) preview->ClearAllTiles();
}

engine::Vector3 GridBuildSystem::CellToWorld(engine::Vector2Int cell) const {
    if (const engine::Grid* grid = gridLayout.Get()) return grid->CellToWorld(cell);
    engine::Log::Error("GridBuildSystem: no grid layout; converting with the default grid at the origin");
    return engine::Grid::CellToWorld(cell, {}, kDefaultCellSize);
}

engine::Vector2Int GridBuildSystem::WorldToCell(engine::Vector3 position) const {
    // The engine's conversion ignores the point's depth: the point is taken at the grid's own depth.
    if (const engine::Grid* grid = gridLayout.Get()) return grid->WorldToCell(position);
    engine::Log::Error("GridBuildSystem: no grid layout; converting with the default grid at the origin");
    return engine::Grid::WorldToCell(position, {}, kDefaultCellSize);
}

engine::Camera* GridBuildSystem::MainCamera() {
    // The weak reference reads null once the camera is gone, which triggers a new lookup. While
    // the kept camera lives, a change of main camera is not noticed.
    if (mainCamera_.Get() == nullptr) mainCamera_ = engine::Camera::main();
    return mainCamera_.Get();
}

engine::Vector2Int GridBuildSystem::ScreenToCell(engine::Vector3 screenPosition) {
    const engine::Camera* camera = MainCamera();
    if (camera == nullptr) {
        // A map scene always has its camera; without one the screen point is taken as a world point.
        engine::Log::Error("GridBuildSystem: no main camera for a screen position");
        return WorldToCell(screenPosition);
    }
    return WorldToCell(camera->ScreenToWorldPoint(screenPosition));
}

// The first pass finds the bounding box, the second keeps the cells off its edges. A 3 x 3
// footprint from (0, 0) to (2, 2) keeps only (1, 1); a single row or column keeps nothing, since
// each of its cells lies on an edge.
std::vector<engine::Vector2Int>
GridBuildSystem::GetCenterCells(const std::vector<engine::Vector2Int>& cells) {
    // Asked for no cells at all (nothing to take the extremes of), the answer is no interior.
    if (cells.empty()) return {};
    engine::Vector2Int lo = cells.front(), hi = cells.front();
    for (const engine::Vector2Int c : cells) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    std::vector<engine::Vector2Int> inner;
    for (const engine::Vector2Int c : cells) {
        if (c.x != lo.x && c.x != hi.x && c.y != lo.y && c.y != hi.y) inner.push_back(c);
    }
    return inner;
}

} // namespace game
