// A rectangle of cells: the lowest cell and the count along x and y.
#pragma once

#include "engine/math/Vector2Int.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace engine {

struct CellBounds {
    Vector2Int position; // lowest x, lowest y
    Vector2Int size;

    constexpr bool operator==(const CellBounds&) const = default;
    constexpr int32_t xMin() const { return position.x; }
    constexpr int32_t yMin() const { return position.y; }
    // Exclusive; saturates at the top of the 32-bit range, where a cell has no cell past it.
    constexpr int32_t xMax() const { return End(position.x, size.x); }
    constexpr int32_t yMax() const { return End(position.y, size.y); }
    constexpr bool Contains(Vector2Int c) const {
        return c.x >= xMin() && int64_t{c.x} < int64_t{position.x} + size.x && c.y >= yMin() &&
               int64_t{c.y} < int64_t{position.y} + size.y;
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

private:
    static constexpr int32_t End(int32_t from, int32_t count) {
        const int64_t end = int64_t{from} + count;
        return end > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                         : static_cast<int32_t>(end);
    }
};

} // namespace engine
