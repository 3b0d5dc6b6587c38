// Reachability of a cell for a worker.
#include "world/characters/Character.h"

#include "engine/scene/GameObject.h"
#include "world/characters/CharacterController.h"
#include "world/grid/GridBuildSystem.h"
#include "world/map/MapManager.h"
#include "world/pathfinding/IsometricPathFinding.h"

namespace game {

namespace {
void PutAt(engine::GameObject* object, engine::Vector2Int cell) {
    if (const GridBuildSystem* grid = GridBuildSystem::Instance())
        object->transform().SetPosition(grid->CellToWorld(cell));
}
} // namespace

engine::Vector2Int Character::CellPos() const {
    const GridBuildSystem* grid = GridBuildSystem::Instance();
    return grid != nullptr ? grid->WorldToCell(gameObject()->transform().position()) : engine::Vector2Int{};
}

bool Character::CanMoveTo(engine::Vector2Int cell, std::vector<engine::Vector2Int>& path) {
    path.clear();
    MapManager* map = MapManager::Instance();
    IsometricPathFinding* paths = IsometricPathFinding::Instance();
    if (map == nullptr || paths == nullptr || !map->IsZoneUnlock(cell)) return false;
    engine::Vector2Int own = CellPos();
    if (!paths->IsTileMoveable(own)) {
        engine::Vector2Int free = own;
        if (!paths->FindEmptyPosition(own, {1, 1}, FREE_CELL_RANGE, free)) free = own;
        PutAt(gameObject(), free);
        own = CellPos();
    }
    const engine::Vector2Int ownAnchor = map->GetNearestAnchorPos(own);
    const engine::Vector2Int targetAnchor = map->GetNearestAnchorPos(cell);
    const bool bordering = map->AreZonesAdjancent(map->GetZone(own), map->GetZone(cell));
    const engine::Vector2Int from = ownAnchor != targetAnchor && !bordering ? targetAnchor : own;
    path = paths->FindIsometricPath(cell, from);
    return !path.empty();
}

bool Character::CanMoveTo(const std::vector<engine::Vector2Int>& cells) {
    std::vector<engine::Vector2Int> path;
    for (const engine::Vector2Int cell : cells)
        if (CanMoveTo(cell, path)) return true;
    return false;
}

void Character::SetPositionOnLoadMap(engine::Vector2Int cell) {
    PutAt(gameObject(), cell);
}

void Character::OnEnable() {
    if (CharacterController* controller = CharacterController::Instance()) controller->Subscribe(this);
}

void Character::OnDisable() {
    if (CharacterController* controller = CharacterController::Instance()) controller->Unsubscribe(this);
}

} // namespace game
