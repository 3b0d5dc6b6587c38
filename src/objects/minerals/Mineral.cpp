// A mineral standing on its cell.
#include "objects/minerals/Mineral.h"

#include "engine/scene/GameObject.h"
#include "world/grid/GridBuildSystem.h"
#include "world/map/MapManager.h"

namespace game {

void Mineral::Init(engine::Vector2Int cell) {
    GridObject::Init(cell);
    isHarvesting = false;
}

void Mineral::OnEnable() {
    const engine::Vector2Int cell = Cell();
    Init(cell);
    if (MapManager* map = MapManager::Instance()) map->SubscribeMineral(cell, this);
}

void Mineral::DeactivateMineral() {
    if (MapManager* map = MapManager::Instance()) map->UnsubscribeMineral(CurrentCellPos());
    UnsubscribeObstacle();
    UnsubscribeOccupiedTiles();
    gameObject()->SetActive(false);
    isHarvesting = false;
}

engine::Vector2Int Mineral::Cell() const {
    if (const GridBuildSystem* grid = GridBuildSystem::Instance())
        return grid->WorldToCell(gameObject()->transform().position());
    return area.position;
}

} // namespace game
