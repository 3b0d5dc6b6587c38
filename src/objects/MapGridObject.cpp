// The footprint and tap face shared by the island's map objects.
#include "objects/MapGridObject.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Tweens.h"
#include "objects/minerals/Mineral.h"
#include "world/grid/GridBuildSystem.h"
#include "world/pathfinding/IsometricPathFinding.h"

#include <vector>

namespace game {

// Ties a map object's footprint to the path finder and clears minerals from under it. Subscribing
// and unsubscribing both work out the cells from area at the moment of the call, so area must
// still be the subscribed one when the obstacle is taken off.
void MapGridObject::SubscribeObstacle() {
    if (IsometricPathFinding* paths = IsometricPathFinding::Instance())
        paths->SubscribeObstacle(area.AllPositionsWithin(), gameObject());
}

void MapGridObject::UnsubscribeObstacle() {
    if (IsometricPathFinding* paths = IsometricPathFinding::Instance())
        paths->UnsubscribeObstacle(area.AllPositionsWithin(), gameObject());
}

// The minerals are collected now but held weakly, as one may be destroyed before the delayed call
// runs. With nothing found, no call is scheduled.
void MapGridObject::DeactivateMineralsUnderNextFrame() {
    std::vector<engine::WeakRef<Mineral>> under;
    if (const GridBuildSystem* grid = GridBuildSystem::Instance())
        for (const engine::Vector2Int at : area.AllPositionsWithin())
            for (engine::GameObject* object : grid->GetAllObjectAtTile(at).Objects())
                if (auto* mineral = object != nullptr ? object->GetComponent<Mineral>() : nullptr)
                    under.emplace_back(mineral);
    if (under.empty()) return;
    // The list is captured by value because this function has returned by then.
    engine::Tweens::DelayedCall(0, [under] {
        for (const auto& entry : under)
            if (Mineral* mineral = entry.Get()) mineral->DeactivateMineral();
    }).SetTarget(static_cast<const engine::Object*>(this));
}

engine::Vector3 MapGridObject::GetRenderPosition() {
    return gameObject()->transform().position();
}

} // namespace game
