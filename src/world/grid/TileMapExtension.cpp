// The engine's cells have no depth, so these pass the 2-D cell straight through.
#include "world/grid/TileMapExtension.h"

#include "engine/world2d/Grid.h"
#include "engine/world2d/TileLayer.h"

namespace game {

engine::TilePtr TileMapExtension::GetTile(const engine::TileLayer& layer, engine::Vector2Int cell) {
    return layer.GetTile(cell);
}

void TileMapExtension::SetTile(engine::TileLayer& layer, engine::Vector2Int cell, engine::TilePtr tile) {
    layer.SetTile(cell, std::move(tile));
}

engine::Vector3 TileMapExtension::CellToWorld(const engine::Grid& grid, engine::Vector2Int cell) {
    return grid.CellToWorld(cell);
}

} // namespace game
