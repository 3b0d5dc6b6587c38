// Tile layers: a hash of cells to tiles with bounds that only grow until compressed.
#include "engine/world2d/TileLayer.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/world2d/Grid.h"

#include <algorithm>

namespace engine {

TilePtr TileLayer::GetTile(Vector2Int cell) const {
    const auto it = tiles_.find(cell);
    return it == tiles_.end() ? nullptr : it->second;
}

void TileLayer::SetTile(Vector2Int cell, TilePtr tile) {
    if (tile == nullptr) {
        tiles_.erase(cell);
        return;
    }
    tiles_[cell] = std::move(tile);
    if (bounds_.IsEmpty()) {
        bounds_ = {cell, {1, 1}};
    } else if (!bounds_.Contains(cell)) {
        const Vector2Int lo{std::min(bounds_.xMin(), cell.x), std::min(bounds_.yMin(), cell.y)};
        const Vector2Int hi{std::max(bounds_.xMax(), cell.x + 1), std::max(bounds_.yMax(), cell.y + 1)};
        bounds_ = {lo, hi - lo};
    }
}

void TileLayer::ClearAllTiles() {
    tiles_.clear();
    bounds_ = {};
}

void TileLayer::CompressBounds() {
    if (tiles_.empty()) {
        bounds_ = {};
        return;
    }
    Vector2Int lo = tiles_.begin()->first, hi = lo;
    for (const auto& [cell, tile] : tiles_) {
        lo = {std::min(lo.x, cell.x), std::min(lo.y, cell.y)};
        hi = {std::max(hi.x, cell.x), std::max(hi.y, cell.y)};
    }
    bounds_ = {lo, hi - lo + Vector2Int{1, 1}};
}

std::vector<Vector2Int> TileLayer::TileCells() const {
    std::vector<Vector2Int> cells;
    cells.reserve(tiles_.size());
    for (const auto& [cell, tile] : tiles_)
        cells.push_back(cell);
    std::sort(cells.begin(), cells.end());
    return cells;
}

Grid* TileLayer::layoutGrid() const {
    return gameObject()->GetComponentInParent<Grid>(true);
}

namespace {
const Grid* GridOrLog(const TileLayer& layer) {
    const Grid* grid = layer.layoutGrid();
    if (grid == nullptr)
        Log::Error("TileLayer \"" + layer.gameObject()->name() + "\" has no grid among its parents");
    return grid;
}
constexpr Vector3 kDefaultCellSize{1, 0.5f, 1};
} // namespace

Vector3 TileLayer::CellToWorld(Vector2Int cell) const {
    if (const Grid* grid = GridOrLog(*this)) return grid->CellToWorld(cell);
    return Grid::CellToWorld(cell, {}, kDefaultCellSize);
}

Vector3 TileLayer::GetCellCenterWorld(Vector2Int cell) const {
    if (const Grid* grid = GridOrLog(*this)) return grid->GetCellCenterWorld(cell);
    Vector3 p = Grid::CellToWorld(cell, {}, kDefaultCellSize);
    p.y += kDefaultCellSize.y * 0.5f;
    return p;
}

Vector2Int TileLayer::WorldToCell(Vector3 world) const {
    if (const Grid* grid = GridOrLog(*this)) return grid->WorldToCell(world);
    return Grid::WorldToCell(world, {}, kDefaultCellSize);
}

} // namespace engine
