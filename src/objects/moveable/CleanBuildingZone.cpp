// Clearing the locked zones.
#include "objects/moveable/CleanBuildingZone.h"

#include "core/container/ManagerContainer.h"
#include "data/save/DataController.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/world2d/TileLayer.h"
#include "objects/animals/Animal.h"
#include "objects/buildings/BuildingObject.h"
#include "objects/decorations/Decoration.h"
#include "objects/farms/Farm.h"
#include "objects/moveable/MoveableObject.h"
#include "world/grid/GridBuildSystem.h"
#include "world/map/MapManager.h"

#include <algorithm>

namespace game {

// Once the map has loaded, the island's objects are gathered, and a single one standing in a
// locked zone starts the clearing. The clearing then takes every movable candidate, not just those
// in the locked zones. PackColumns computes a target cell for each from the footprint sizes, and
// RegionIsFree checks all the targets before the first object moves, so the move is all or
// nothing. Targets, sizes and objects are matched by index, so their order must stay the same.
std::vector<engine::Vector2Int> CleanBuildingZone::PackColumns(const std::vector<engine::Vector2Int>& sizes) {
    std::vector<engine::Vector2Int> cells;
    int x = START_X;
    int used = 0;
    int width = 0;
    for (const engine::Vector2Int size : sizes) {
        // Sizes 3x20, 4x10 and 2x5 give (-86, -33), then (-86, -13), and then 30 + 5 exceeds 33,
        // so the third starts a column at x = -86 + 4 = -82. Earlier columns are not filled up
        // later. A footprint taller than a column still gets a cell, at the column's bottom, and
        // reaches above y = 0.
        if (used + size.y > COLUMN_HEIGHT) {
            x += width;
            used = 0;
            width = 0;
        }
        cells.push_back({x, used - COLUMN_HEIGHT});
        // The widest footprint sets the column's width, so the next column cannot overlap it.
        width = std::max(width, size.x);
        used += size.y;
    }
    return cells;
}

void CleanBuildingZone::Start() {
    if (lockZones.empty()) return;
    StartCoroutine(WaitAndClean());
}

engine::Routine CleanBuildingZone::WaitAndClean() {
    // The instance is looked up at each test, since the map manager may not exist yet when this
    // component starts.
    co_await engine::WaitUntil{[] {
        const MapManager* map = MapManager::Instance();
        return map != nullptr && map->HasLoadMap;
    }};
    const MapManager* map = MapManager::Instance();
    if (map == nullptr) co_return;
    // The order of gathering is also the order of packing: buildings first, farms last.
    gridObjects.clear();
    for (BuildingObject* object : map->GetAllBuildingOnMap())
        gridObjects.emplace_back(object);
    for (Decoration* object : map->GetAllDecorOnMap())
        gridObjects.emplace_back(object);
    for (Animal* object : map->GetAllAnimalOnMap())
        gridObjects.emplace_back(object);
    for (Farm* object : map->GetAllFarmOnMap())
        gridObjects.emplace_back(object);
    for (const auto& entry : gridObjects) {
        const GridObject* object = entry.Get();
        if (object == nullptr) continue;
        // The zone is that of the object's current cell alone, not of its whole footprint.
        const int zone = map->GetZone(object->CurrentCellPos());
        if (std::find(lockZones.begin(), lockZones.end(), zone) != lockZones.end()) {
            ActivateCleaningZones();
            break;
        }
    }
}

void CleanBuildingZone::ActivateCleaningZones() {
    std::vector<MoveableObject*> moving;
    std::vector<engine::Vector2Int> sizes;
    for (const auto& entry : gridObjects) {
        // An object destroyed since it was gathered gives null here and drops out with those that
        // cannot move.
        auto* object = dynamic_cast<MoveableObject*>(entry.Get());
        if (object == nullptr || !object->canMove) continue;
        moving.push_back(object);
        sizes.push_back(object->area.size);
    }
    if (moving.empty()) return;
    const std::vector<engine::Vector2Int> targets = PackColumns(sizes);
    // The region is the map's to keep free; an island that does not would get objects moved off the grid
    // or onto others, saved there for good. Nothing moves then.
    if (!RegionIsFree(moving, targets)) {
        engine::Log::Error("CleanBuildingZone: the packing region from (" + std::to_string(START_X) + ", -" +
                           std::to_string(COLUMN_HEIGHT) +
                           ") is not free buildable ground on this island; nothing was moved");
        return;
    }
    for (std::size_t i = 0; i < moving.size(); ++i) {
        MoveableObject* object = moving[i];
        // The old obstacle and tiles are given up while area still names the old cell; after Init
        // it names the new one.
        object->PickUp();
        object->Init(targets[i]);
        object->UpdatePosition();
    }
    // One save after the loop covers all the moves.
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
}

bool CleanBuildingZone::RegionIsFree(const std::vector<MoveableObject*>& moving,
                                     const std::vector<engine::Vector2Int>& targets) const {
    const GridBuildSystem* grid = GridBuildSystem::Instance();
    const engine::TileLayer* layer = grid != nullptr ? grid->buildableTileMap.Get() : nullptr;
    const engine::TilePtr buildable = GridBuildSystem::TileBase(TileType::Buildable);
    // Without a grid, a layer or the tile to compare with, the region counts as not free. A null
    // buildable tile would otherwise match cells that have no tile.
    if (layer == nullptr || buildable == nullptr) return false;
    for (std::size_t i = 0; i < moving.size(); ++i) {
        const GridBound footprint(targets[i], moving[i]->area.size);
        for (const engine::Vector2Int cell : footprint.AllPositionsWithin()) {
            const SceneObjectSet* objects = nullptr;
            if (!grid->TryGetObjectsAtTile(cell, objects) || layer->GetTile(cell) != buildable) return false;
            for (engine::GameObject* standing : objects->Objects()) {
                // Objects about to be moved do not count as obstacles, so a region that holds some
                // of them can be packed again. Overlaps between targets are not tested here;
                // PackColumns keeps them apart.
                const bool leaves =
                    std::any_of(moving.begin(), moving.end(),
                                [standing](const MoveableObject* m) { return m->gameObject() == standing; });
                if (!leaves) return false;
            }
        }
    }
    return true;
}

} // namespace game
