// One fog tile of the island.
#include "world/clouds/Cloud.h"

#include "core/container/ManagerExtension.h"
#include "data/accessors/island/DataWrapperCloud.h"
#include "data/records/saved/CloudState.h"
#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "world/grid/GridBuildSystem.h"
#include "world/map/MapManager.h"

namespace game {

// Ties a fog tile to its saved record. OnEnable works out the cell and looks the record up by it;
// Deactivate later reaches the same record through the stored cell, so OnEnable must have run
// first.
CloudState* Cloud::SubscribeCloudState(const std::string& cloudId, engine::Vector2Int position) {
    return DataWrapperCloud::SubscribeCloudState(cloudId, position);
}

void Cloud::OnEnable() {
    if (const GridBuildSystem* grid = GridBuildSystem::Instance())
        cell_ = grid->WorldToCell(gameObject()->transform().position());
    const MapManager* map = MapManager::Instance();
    // A tile outside every zone hides before the record is requested, so no record is created for
    // its cell.
    if (map == nullptr || map->GetZone(cell_) == -1) {
        gameObject()->SetActive(false);
        return;
    }
    const CloudState* state = SubscribeCloudState(id, cell_);
    if (animator) animator->SetEnabled(false);
    if (state == nullptr || !state->active) gameObject()->SetActive(false);
}

void Cloud::Deactivate() {
    // The record changes before the animation starts, so a tile enabled again during the 0.4 s
    // already counts as cleared.
    if (CloudState* state = DataWrapperCloud::GetCloudState(cell_)) state->active = false;
    if (animator) {
        animator->SetEnabled(true);
        animator->Play("Disappear");
    }
    engine::WeakRef<engine::GameObject> tile(gameObject());
    ManagerExtension::DelayInvoke(
        this,
        [tile] {
            if (engine::GameObject* object = tile.Get()) object->SetActive(false);
        },
        kDisappearTime);
}

} // namespace game
