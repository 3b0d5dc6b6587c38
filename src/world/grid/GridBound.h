// A rectangle of grid cells: an object's origin cell and footprint, or a grid's extent.
#pragma once

#include "engine/math/CellBounds.h"
#include "engine/math/Vector2Int.h"

#include <cstdint>
#include <vector>

namespace game {

// How far an island's grid may reach: every cell within kMaxGridCoordinate of the origin on both axes, and
// the box around its cells no wider or taller than kMaxGridSide. The shipped islands take 32 x 32; both
// grids keep a table per cell of the box, so a stray far cell would otherwise size them to gigabytes.
inline constexpr int32_t kMaxGridCoordinate = 1 << 16;
inline constexpr int32_t kMaxGridSide = 1024;

// Whether the box [lo, hi] (both ends inside, 64-bit so that no edge overflows) keeps to those limits.
constexpr bool GridBoxFits(int64_t xMin, int64_t yMin, int64_t xMax, int64_t yMax) {
    auto near = [](int64_t v) { return v >= -kMaxGridCoordinate && v <= kMaxGridCoordinate; };
    return near(xMin) && near(yMin) && near(xMax) && near(yMax) && xMax - xMin < kMaxGridSide &&
           yMax - yMin < kMaxGridSide;
}

struct GridBound {
    engine::Vector2Int position; // lowest x, lowest y: an object's origin cell
    engine::Vector2Int size;     // cells along x and along y

    constexpr GridBound() = default;
    constexpr GridBound(engine::Vector2Int position_, engine::Vector2Int size_)
        : position(position_)
        , size(size_) {}
    // The engine's cell box (a tile layer's bounds) stands for an integer 3-D box: it has no depth,
    // which the conversion would drop anyway.
    constexpr explicit GridBound(const engine::CellBounds& box)
        : position(box.position)
        , size(box.size) {}
    constexpr engine::CellBounds ToCellBounds() const { return {position, size}; }

    constexpr bool operator==(const GridBound&) const = default;

    constexpr bool IsEmpty() const { return size.x <= 0 || size.y <= 0; }
    constexpr bool Contains(engine::Vector2Int cell) const {
        return cell.x >= position.x && cell.x - position.x < size.x && cell.y >= position.y &&
               cell.y - position.y < size.y;
    }

    // Every cell, x ascending in the outer loop and y ascending in the inner one; empty when either size
    // is 0 or less. A new list at each call.
    std::vector<engine::Vector2Int> AllPositionsWithin() const;
    // The 2 (size.x + size.y) cells touching the four sides, corners excluded: first the pairs
    // (left, right) for each y, then the pairs (below, above) for each x. A new list at each call.
    std::vector<engine::Vector2Int> AllPositionNextTo() const;
};

} // namespace game
