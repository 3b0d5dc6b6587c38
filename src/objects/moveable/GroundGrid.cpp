// Cell and world conversions of a grid layout.
#include "objects/moveable/GroundGrid.h"

#include "engine/base/Log.h"
#include "engine/scene/Transform.h"
#include "engine/world2d/Grid.h"

namespace game {

// Both conversions are passed on to the linked grid; without one they log an error and return
// zero, which a caller cannot tell from a real origin.
engine::Vector3 GroundGrid::CellToWorld(engine::Vector2Int cell) const {
    if (const engine::Grid* grid = gridLayout.Get()) return grid->CellToWorld(cell);
    engine::Log::Error("GroundGrid: no grid layout to convert with");
    return {};
}

engine::Vector2Int GroundGrid::WorldToCell(engine::Vector3 worldPosition) const {
    const engine::Grid* grid = gridLayout.Get();
    if (grid == nullptr) {
        engine::Log::Error("GroundGrid: no grid layout to convert with");
        return {};
    }
    // The parameter is a copy, so the caller's point keeps its own depth.
    worldPosition.z = grid->transform().position().z;
    return grid->WorldToCell(worldPosition);
}

} // namespace game
