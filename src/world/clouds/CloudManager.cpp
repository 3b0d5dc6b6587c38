// The island's cloud service.
#include "world/clouds/CloudManager.h"

#include "core/container/ManagerContainer.h"
#include "data/accessors/island/DataWrapperCloud.h"
#include "data/save/DataController.h"
#include "engine/scene/GameObject.h"
#include "world/clouds/Cloud.h"

namespace game {

// Files the island's visible cloud tiles by cell and clears them by area. Start must run after the
// tiles' OnEnable, which sets the cells used as keys, and it fills the dictionary before the
// migration, whose callback looks tiles up in it.
void CloudManager::Start() {
    cloudDict_.clear();
    if (cloudTileMap) {
        // Tiles hidden by now are cleared ones, or lie outside every zone.
        for (Cloud* cloud : cloudTileMap->GetComponentsInChildren<Cloud>())
            cloudDict_[cloud->CellPos()] = cloud;
    }
    const bool migrated = DataWrapperCloud::MigrateLegacyClouds([this](engine::Vector2Int cell) {
        if (Cloud* cloud = GetCloudAtPosition(cell)) cloud->gameObject()->SetActive(false);
    });
    if (migrated) {
        if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
    }
}

Cloud* CloudManager::GetCloudAtPosition(engine::Vector2Int cell) const {
    auto it = cloudDict_.find(cell);
    return it == cloudDict_.end() ? nullptr : it->second.Get();
}

void CloudManager::CheckCloudActive(engine::Vector2Int cell, int range) {
    // The upper bounds are exclusive: for cell (10, 10) and range 2, x and y run from 8 to 11,
    // which is 16 cells. A range of 0 clears nothing.
    for (int x = cell.x - range; x < cell.x + range; ++x)
        for (int y = cell.y - range; y < cell.y + range; ++y)
            if (Cloud* cloud = GetCloudAtPosition({x, y})) cloud->Deactivate();
    // One save after the loop covers all the cleared tiles.
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
}

} // namespace game
