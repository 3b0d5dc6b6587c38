// The footprint and tap face shared by the island's map objects.
#include "objects/MapGridObject.h"

#include "engine/scene/GameObject.h"
#include "world/pathfinding/IsometricPathFinding.h"

namespace game {

void MapGridObject::SubscribeObstacle() {
    if (IsometricPathFinding* paths = IsometricPathFinding::Instance())
        paths->SubscribeObstacle(area.AllPositionsWithin(), gameObject());
}

void MapGridObject::UnsubscribeObstacle() {
    if (IsometricPathFinding* paths = IsometricPathFinding::Instance())
        paths->UnsubscribeObstacle(area.AllPositionsWithin(), gameObject());
}

engine::Vector3 MapGridObject::GetRenderPosition() {
    return gameObject()->transform().position();
}

} // namespace game
