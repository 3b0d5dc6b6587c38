// The isometric grid of a map: cell <-> world conversion in a diamond layout.
//
// With cell size (w, h) and origin o (the grid object's world position):
//   CellToWorld(x, y) = o + ((x - y) w/2, (x + y) h/2, 0), the bottom vertex of the cell's diamond;
//   the centre is that plus (0, h/2); WorldToCell(p) = (floor(u + v), floor(v - u)) with
//   u = (p.x - o.x)/w and v = (p.y - o.y)/h. Cell axes run along the screen diagonals, and a cell lower
//   on the screen is nearer. The grid's own scale and rotation do not apply.
#pragma once

#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

class Grid : public Component {
public:
    Vector3 cellSize{1, 0.5f, 1};

    Vector3 CellToWorld(Vector2Int cell) const;
    Vector3 GetCellCenterWorld(Vector2Int cell) const;
    // A point's z does not matter: cells lie at the grid's depth.
    Vector2Int WorldToCell(Vector3 world) const;

    // The same conversions for a grid at a given origin, for code that has no grid object.
    static Vector3 CellToWorld(Vector2Int cell, Vector3 origin, Vector3 cellSize);
    static Vector2Int WorldToCell(Vector3 world, Vector3 origin, Vector3 cellSize);
};

} // namespace engine
