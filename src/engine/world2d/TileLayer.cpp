// Tile layers: a hash of cells to tiles with bounds that only grow until compressed.
#include "engine/world2d/TileLayer.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/world2d/Grid.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace engine {

namespace {
constexpr int64_t kMaxSize = std::numeric_limits<int32_t>::max();

// The bounds from the lowest to the highest cell (both included) of the given ones and the box
// (x0, y0)-(x1, y1), worked out in 64 bits: cells at the ends of the 32-bit range have no cell past them,
// so a size that does not fit saturates instead of wrapping. Callers that size storage from the bounds
// check the extent themselves.
CellBounds Spanning(int64_t x0, int64_t y0, int64_t x1, int64_t y1, Vector2Int a, Vector2Int b) {
    const int64_t loX = std::min({x0, int64_t{a.x}, int64_t{b.x}});
    const int64_t loY = std::min({y0, int64_t{a.y}, int64_t{b.y}});
    const int64_t hiX = std::max({x1, int64_t{a.x}, int64_t{b.x}});
    const int64_t hiY = std::max({y1, int64_t{a.y}, int64_t{b.y}});
    const auto size = [](int64_t lo, int64_t hi) {
        return static_cast<int32_t>(std::min(hi - lo + 1, kMaxSize));
    };
    return {Vector2Int{static_cast<int32_t>(loX), static_cast<int32_t>(loY)},
            Vector2Int{size(loX, hiX), size(loY, hiY)}};
}
} // namespace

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
        bounds_ = Spanning(bounds_.xMin(), bounds_.yMin(), int64_t{bounds_.position.x} + bounds_.size.x - 1,
                           int64_t{bounds_.position.y} + bounds_.size.y - 1, cell, cell);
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
    bounds_ = Spanning(lo.x, lo.y, hi.x, hi.y, lo, hi);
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
