// One layer of tiles on the grid of its parents: get, set and clear tiles by cell, and cell bounds.
//
// The bounds grow to take every cell given a tile and shrink only when compressed, as map tools expect:
// removing tiles leaves them as they were until CompressBounds.
#pragma once

#include "engine/math/CellBounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/world2d/Tile.h"

#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Grid;

class TileLayer : public Component {
public:
    Color color = Color::white();
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    TilePtr GetTile(Vector2Int cell) const;
    bool HasTile(Vector2Int cell) const { return Find(cell) != kNone; }
    // A none tile removes the cell's tile.
    void SetTile(Vector2Int cell, TilePtr tile);
    void ClearTile(Vector2Int cell) { SetTile(cell, nullptr); }
    // The same tile on every cell given (none removes theirs), as SetTile on each in turn: a ground layer
    // of tens of thousands of cells is sized once instead of growing cell by cell.
    void SetTiles(std::span<const Vector2Int> cells, const TilePtr& tile);
    // Removes every tile; the bounds become empty.
    void ClearAllTiles();
    // Shrinks the bounds to the cells that carry tiles (empty at 0, 0 when none does).
    void CompressBounds();
    const CellBounds& cellBounds() const { return bounds_; }
    std::size_t tileCount() const { return count_; }
    // The cells that carry tiles, x ascending then y ascending.
    std::vector<Vector2Int> TileCells() const;

    // The grid among its object's parents (inactive included); none when the layer has no grid.
    Grid* layoutGrid() const;
    // Conversions of that grid; without one, logged, and answered for the default grid at the origin.
    Vector3 CellToWorld(Vector2Int cell) const;
    Vector3 GetCellCenterWorld(Vector2Int cell) const;
    Vector2Int WorldToCell(Vector3 world) const;

private:
    // The tiles by cell, in a table of open addressing (linear probing, at most half full): a ground layer
    // of tens of thousands of cells is one allocation instead of one per cell.
    struct Slot {
        Vector2Int cell;
        TilePtr tile; // none: a free slot
    };
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t Home(Vector2Int cell) const;
    std::size_t Find(Vector2Int cell) const;
    void Put(Vector2Int cell, TilePtr tile);
    void Erase(Vector2Int cell);
    void Reserve(std::size_t count);

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
    CellBounds bounds_;
};

} // namespace engine
