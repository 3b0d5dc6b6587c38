// A rectangle of cells: the lowest cell and the count along x and y.
#pragma once

#include "engine/math/Vector2Int.h"

#include <vector>

namespace engine {

struct CellBounds {
    Vector2Int position; // lowest x, lowest y
    Vector2Int size;

    constexpr bool operator==(const CellBounds&) const = default;
    constexpr int32_t xMin() const { return position.x; }
    constexpr int32_t yMin() const { return position.y; }
    constexpr int32_t xMax() const { return position.x + size.x; } // exclusive
    constexpr int32_t yMax() const { return position.y + size.y; } // exclusive
    constexpr bool Contains(Vector2Int c) const {
        return c.x >= xMin() && c.x < xMax() && c.y >= yMin() && c.y < yMax();
    }
    constexpr bool IsEmpty() const { return size.x <= 0 || size.y <= 0; }

    // Every cell, x ascending outside and y ascending inside; empty when either size is 0 or less.
    std::vector<Vector2Int> AllPositionsWithin() const {
        std::vector<Vector2Int> cells;
        if (IsEmpty()) return cells;
        cells.reserve(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y));
        for (int32_t x = xMin(); x < xMax(); ++x) {
            for (int32_t y = yMin(); y < yMax(); ++y)
                cells.push_back({x, y});
        }
        return cells;
    }
};

} // namespace engine
