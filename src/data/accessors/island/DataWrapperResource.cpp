// The resource-cell accessor.
#include "data/accessors/island/DataWrapperResource.h"

#include "core/clock/TimeManager.h"
#include "data/records/saved/MapState.h"

namespace game {

// Finds the state of a resource cell, adding a fresh one when the island has none, so that
// stamping a harvest needs no creation step first; without a current island nothing is stamped.
ResourceState* DataWrapperResource::GetResourceState(engine::Vector2Int position) {
    MapState* map = CurrentIsland("DataWrapperResource", "resource cell not recorded");
    if (map == nullptr) return nullptr;
    if (ResourceState* state = map->FindResource(position)) return state;
    return &map->AddResource(ResourceState(position));
}

void DataWrapperResource::SetResourceHarvestTimestamp(engine::Vector2Int position) {
    if (ResourceState* state = GetResourceState(position))
        state->timeStampHarvest = TimeManager::UnixTimeNow();
}

} // namespace game
