// The reserved box: taken on the build grid and the walkable grid together, and given back together.
#include "progression/tutorial/TutorialObstacle.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "world/grid/GridBuildSystem.h"
#include "world/pathfinding/IsometricPathFinding.h"

namespace game {

std::optional<GridBound> TutorialObstacle::Box() const {
    const GridBuildSystem* grid = GridBuildSystem::Instance();
    if (grid == nullptr) return std::nullopt;
    return GridBound(grid->WorldToCell(transform().position()), size);
}

void TutorialObstacle::OnEnable() {
    taken_ = Box();
    if (!taken_) return;
    if (GridBuildSystem* grid = GridBuildSystem::Instance())
        grid->SubscribeOccupiedTiles(*taken_, gameObject());
    if (IsometricPathFinding* paths = IsometricPathFinding::Instance())
        paths->SubscribeObstacle(taken_->AllPositionsWithin(), gameObject());
}

// The cells taken are the ones given back: a box computed again from a moved object would leave the first
// cells reserved for the rest of the island's life.
void TutorialObstacle::OnDisable() {
    if (!taken_) return;
    const GridBound box = *taken_;
    taken_.reset();
    if (GridBuildSystem* grid = GridBuildSystem::Instance())
        grid->UnsubscribeOccupiedTiles(box, gameObject());
    if (IsometricPathFinding* paths = IsometricPathFinding::Instance())
        paths->UnsubscribeObstacle(box.AllPositionsWithin(), gameObject());
}

} // namespace game
