// The cell lists of a rectangle, in the orders the map code relies on.
#include "world/grid/GridBound.h"

namespace game {

std::vector<engine::Vector2Int> GridBound::AllPositionsWithin() const {
    return ToCellBounds().AllPositionsWithin();
}

std::vector<engine::Vector2Int> GridBound::AllPositionNextTo() const {
    std::vector<engine::Vector2Int> cells;
    if (size.x > 0 && size.y > 0) cells.reserve(2 * (static_cast<std::size_t>(size.x) + size.y));
    // The sides along y come first, then those along x: callers try the cells in this order.
    for (int32_t y = position.y; y < position.y + size.y; ++y) {
        cells.push_back({position.x - 1, y});
        cells.push_back({position.x + size.x, y});
    }
    for (int32_t x = position.x; x < position.x + size.x; ++x) {
        cells.push_back({x, position.y - 1});
        cells.push_back({x, position.y + size.y});
    }
    return cells;
}

} // namespace game
