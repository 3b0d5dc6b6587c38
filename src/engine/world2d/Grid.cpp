// Diamond-layout conversions, computed in double so far cells stay exact at their centres.
#include "engine/world2d/Grid.h"

#include "engine/scene/Transform.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {
int32_t FloorToCell(double v) {
    const double f = std::floor(v);
    // Points beyond any cell (or not numbers) land on the edge cells instead of overflowing.
    if (!(f >= std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (f > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(f);
}
} // namespace

Vector3 Grid::CellToWorld(Vector2Int cell, Vector3 origin, Vector3 size) {
    const double x = cell.x, y = cell.y;
    return {static_cast<float>(origin.x + (x - y) * size.x * 0.5),
            static_cast<float>(origin.y + (x + y) * size.y * 0.5), origin.z};
}

Vector2Int Grid::WorldToCell(Vector3 world, Vector3 origin, Vector3 size) {
    if (size.x == 0 || size.y == 0) return {};
    const double u = (static_cast<double>(world.x) - origin.x) / size.x;
    const double v = (static_cast<double>(world.y) - origin.y) / size.y;
    return {FloorToCell(u + v), FloorToCell(v - u)};
}

Vector3 Grid::CellToWorld(Vector2Int cell) const {
    return CellToWorld(cell, transform().position(), cellSize);
}

Vector3 Grid::GetCellCenterWorld(Vector2Int cell) const {
    Vector3 p = CellToWorld(cell);
    p.y += cellSize.y * 0.5f;
    return p;
}

Vector2Int Grid::WorldToCell(Vector3 world) const {
    return WorldToCell(world, transform().position(), cellSize);
}

} // namespace engine
