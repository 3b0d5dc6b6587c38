// Grid objects reach the scene's build grid and walkable grid through their Instance().
#include "world/grid/GridObject.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "world/grid/GridBuildSystem.h"
#include "world/pathfinding/IsometricPathFinding.h"

namespace game {

void GridObject::Init(engine::Vector2Int cell) {
    OriginPos = cell;
    area.position = cell;
    if (GridBuildSystem* grid = GridBuildSystem::Instance()) {
        gameObject()->transform().SetPosition(grid->CellToWorld(cell));
    } else {
        engine::Log::Error("GridObject \"" + gameObject()->name() + "\": no build grid to place it on");
    }
    SubscribeOccupiedTiles();
    SubscribeObstacle();
}

void GridObject::SubscribeOccupiedTiles() {
    if (GridBuildSystem* grid = GridBuildSystem::Instance()) grid->SubscribeOccupiedTiles(area, gameObject());
}

void GridObject::UnsubscribeOccupiedTiles() {
    if (GridBuildSystem* grid = GridBuildSystem::Instance())
        grid->UnsubscribeOccupiedTiles(area, gameObject());
}

engine::Vector3 GridObject::WorldPos() const {
    if (const GridBuildSystem* grid = GridBuildSystem::Instance()) return grid->CellToWorld(area.position);
    engine::Log::Error("GridObject \"" + gameObject()->name() + "\": no build grid for its world position");
    return {};
}

void GridObject::OnDestroy() {
    // Not the virtual UnsubscribeObstacle: a kind's override may do more than release cells, and an
    // object's obstacle cells always lie within its area. Releasing what was never taken changes nothing.
    UnsubscribeOccupiedTiles();
    if (IsometricPathFinding* paths = IsometricPathFinding::Instance())
        paths->UnsubscribeObstacle(area.AllPositionsWithin(), gameObject());
}

} // namespace game
