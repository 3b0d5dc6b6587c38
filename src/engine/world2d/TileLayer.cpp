// Tile layers: a table of cells to tiles with bounds that only grow until compressed.
#include "engine/world2d/TileLayer.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/world2d/Grid.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace engine {

namespace {
// Stores tiles in an open-addressed hash table whose size is a power of two and which stays at
// most half full. A null tile marks a free slot, and a search goes from a cell's home slot onwards
// until it meets the cell or a free slot. Put and Erase both keep that run unbroken. Setting tiles
// widens bounds_, erasing leaves it alone, and only CompressBounds or ClearAllTiles shrinks it.
// World positions come from a grid among the parents, or from a default cell size when there is
// none.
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
        // Cells from -2147483648 to 2147483647 would need a size of 4294967296, which is cut to
        // 2147483647.
        return static_cast<int32_t>(std::min(hi - lo + 1, kMaxSize));
    };
    return {Vector2Int{static_cast<int32_t>(loX), static_cast<int32_t>(loY)},
            Vector2Int{size(loX, hiX), size(loY, hiY)}};
}
} // namespace

std::size_t TileLayer::Home(Vector2Int cell) const {
    // The casts to 32 unsigned bits keep a negative y from spilling into the half that holds x.
    const uint64_t key = (uint64_t{static_cast<uint32_t>(cell.x)} << 32) | static_cast<uint32_t>(cell.y);
    // The low half of the product depends on y alone, so cells of equal y would all collide there;
    // the high half mixes in x. The mask works only for a table that is not empty and whose size
    // is a power of two.
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
}

std::size_t TileLayer::Find(Vector2Int cell) const {
    // Guards the table without slots, where Home has nothing to mask with. Otherwise the loop ends
    // because at least half of the slots are free.
    if (count_ == 0) return kNone;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Home(cell);; i = (i + 1) & mask) {
        if (slots_[i].tile == nullptr) return kNone;
        if (slots_[i].cell == cell) return i;
    }
}

void TileLayer::Reserve(std::size_t count) {
    // Room for twice the count: the first tile makes 16 slots, and the ninth needs 18 and so makes
    // 32.
    if (2 * count <= slots_.size()) return;
    std::size_t size = 16;
    while (size < 2 * count)
        size *= 2;
    if (size <= slots_.size()) return;
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(size, Slot{});
    const std::size_t mask = size - 1;
    // A cell's home depends on the table size, so every tile is placed anew instead of copied to
    // its old index.
    for (Slot& slot : old) {
        if (slot.tile == nullptr) continue;
        std::size_t i = Home(slot.cell);
        while (slots_[i].tile != nullptr)
            i = (i + 1) & mask;
        slots_[i] = std::move(slot);
    }
}

// The tile must not be null, or count_ would include a slot that reads as free; the callers send
// null to Erase instead.
void TileLayer::Put(Vector2Int cell, TilePtr tile) {
    // Growing comes before the mask and the search, as it moves every slot.
    Reserve(count_ + 1);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Home(cell);; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.tile == nullptr) {
            slot.cell = cell;
            slot.tile = std::move(tile);
            ++count_;
            return;
        }
        if (slot.cell == cell) {
            slot.tile = std::move(tile);
            return;
        }
    }
}

void TileLayer::Erase(Vector2Int cell) {
    std::size_t hole = Find(cell);
    if (hole == kNone) return;
    slots_[hole].tile = nullptr;
    --count_;
    // The slots after it in its run move back into the hole when their home allows, so that every search
    // still meets its cell before a free slot.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t j = (hole + 1) & mask; slots_[j].tile != nullptr; j = (j + 1) & mask) {
        const std::size_t home = Home(slots_[j].cell);
        // A tile stays when its home lies after the hole and up to j, going round the end. With
        // hole 3 and j 5, home 4 stays and home 3 moves. With hole 14 and j 1 in 16 slots, homes
        // 15, 0 and 1 stay and home 14 moves.
        const bool stays = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
        if (stays) continue;
        slots_[hole] = std::move(slots_[j]);
        slots_[j].tile = nullptr;
        hole = j;
    }
}

TilePtr TileLayer::GetTile(Vector2Int cell) const {
    const std::size_t at = Find(cell);
    return at == kNone ? nullptr : slots_[at].tile;
}

void TileLayer::SetTile(Vector2Int cell, TilePtr tile) {
    if (tile == nullptr) {
        Erase(cell);
        return;
    }
    Put(cell, std::move(tile));
    if (bounds_.IsEmpty()) {
        bounds_ = {cell, {1, 1}};
    } else if (!bounds_.Contains(cell)) {
        // Spanning takes the last cell included, hence the - 1: x 2 with size 3 ends at 4, and
        // adding cell 7 gives 2 to 7, size 6. The sum is widened first so that it cannot overflow
        // 32 bits.
        bounds_ = Spanning(bounds_.xMin(), bounds_.yMin(), int64_t{bounds_.position.x} + bounds_.size.x - 1,
                           int64_t{bounds_.position.y} + bounds_.size.y - 1, cell, cell);
    }
}

void TileLayer::SetTiles(std::span<const Vector2Int> cells, const TilePtr& tile) {
    if (cells.empty()) return;
    if (tile == nullptr) {
        for (const Vector2Int cell : cells)
            Erase(cell);
        return;
    }
    // Counts every cell as new, so the table grows at most once for the whole call; cells that
    // repeat or are already filled only leave spare room.
    Reserve(count_ + cells.size());
    int64_t x0 = cells.front().x, y0 = cells.front().y, x1 = x0, y1 = y0;
    for (const Vector2Int cell : cells) {
        Put(cell, tile);
        x0 = std::min<int64_t>(x0, cell.x), y0 = std::min<int64_t>(y0, cell.y);
        x1 = std::max<int64_t>(x1, cell.x), y1 = std::max<int64_t>(y1, cell.y);
    }
    const Vector2Int lo{static_cast<int32_t>(x0), static_cast<int32_t>(y0)};
    const Vector2Int hi{static_cast<int32_t>(x1), static_cast<int32_t>(y1)};
    if (bounds_.IsEmpty()) {
        bounds_ = Spanning(x0, y0, x1, y1, lo, hi);
    } else if (!bounds_.Contains(lo) || !bounds_.Contains(hi)) {
        bounds_ = Spanning(bounds_.xMin(), bounds_.yMin(), int64_t{bounds_.position.x} + bounds_.size.x - 1,
                           int64_t{bounds_.position.y} + bounds_.size.y - 1, lo, hi);
    }
}

void TileLayer::ClearAllTiles() {
    slots_.clear();
    // Must go to zero together with the slots, because Find trusts it before it computes a home
    // slot.
    count_ = 0;
    bounds_ = {};
}

void TileLayer::CompressBounds() {
    if (count_ == 0) {
        bounds_ = {};
        return;
    }
    bool first = true;
    Vector2Int lo{}, hi{};
    for (const Slot& slot : slots_) {
        if (slot.tile == nullptr) continue;
        const Vector2Int cell = slot.cell;
        lo = first ? cell : Vector2Int{std::min(lo.x, cell.x), std::min(lo.y, cell.y)};
        hi = first ? cell : Vector2Int{std::max(hi.x, cell.x), std::max(hi.y, cell.y)};
        first = false;
    }
    bounds_ = Spanning(lo.x, lo.y, hi.x, hi.y, lo, hi);
}

std::vector<Vector2Int> TileLayer::TileCells() const {
    std::vector<Vector2Int> cells;
    cells.reserve(count_);
    for (const Slot& slot : slots_)
        if (slot.tile != nullptr) cells.push_back(slot.cell);
    // Slot order follows the hash and the table size; sorting makes the result depend on the cells
    // alone.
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
// Stands in, with a zero origin, in all three conversions below when no grid is found, so that
// they agree with each other.
constexpr Vector3 kDefaultCellSize{1, 0.5f, 1};
} // namespace

Vector3 TileLayer::CellToWorld(Vector2Int cell) const {
    if (const Grid* grid = GridOrLog(*this)) return grid->CellToWorld(cell);
    return Grid::CellToWorld(cell, {}, kDefaultCellSize);
}

Vector3 TileLayer::GetCellCenterWorld(Vector2Int cell) const {
    if (const Grid* grid = GridOrLog(*this)) return grid->GetCellCenterWorld(cell);
    Vector3 p = Grid::CellToWorld(cell, {}, kDefaultCellSize);
    // The centre is half a cell height above the point CellToWorld gives: 0.25 with the default
    // size.
    p.y += kDefaultCellSize.y * 0.5f;
    return p;
}

Vector2Int TileLayer::WorldToCell(Vector3 world) const {
    if (const Grid* grid = GridOrLog(*this)) return grid->WorldToCell(world);
    return Grid::WorldToCell(world, {}, kDefaultCellSize);
}

} // namespace engine
