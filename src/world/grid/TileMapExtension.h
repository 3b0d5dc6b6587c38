// Tile functions that take a 2-D cell: the engine's tile read, tile write and cell-to-world conversion at
// depth 0. The layer or grid is a reference: it must be given.
#pragma once

#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/world2d/Tile.h"

namespace engine {
class Grid;
class TileLayer;
} // namespace engine

namespace game {

struct TileMapExtension {
    static engine::TilePtr GetTile(const engine::TileLayer& layer, engine::Vector2Int cell);
    static void SetTile(engine::TileLayer& layer, engine::Vector2Int cell, engine::TilePtr tile);
    static engine::Vector3 CellToWorld(const engine::Grid& grid, engine::Vector2Int cell);
};

} // namespace game
