// The cloud cells of the island being played.
#include "data/accessors/island/DataWrapperCloud.h"

#include "data/records/saved/CloudState.h"
#include "data/records/saved/MapState.h"
#include "engine/base/Log.h"

#include <unordered_set>

namespace game {

// Records the current island's cloud cells in a list, with cloudDict mapping each cell to its
// position in that list. Subscribing extends both together, and Migrate rebuilds the index while
// it converts the old cloud list into active flags.
CloudState* DataWrapperCloud::SubscribeCloudState(const std::string& id, engine::Vector2Int cell) {
    MapState* map = CurrentIsland("DataWrapperCloud", "cloud not recorded");
    if (map == nullptr) return nullptr;
    CloudState* state = map->FindCloud(cell);
    if (state == nullptr) {
        map->cloudStates.emplace_back(id, cell, true);
        // The index is taken after the append: a third record makes the size 3 and is stored under
        // 2.
        map->cloudDict.emplace(cell, map->cloudStates.size() - 1);
        state = &map->cloudStates.back();
    }
    if (state->id.empty()) state->id = id;
    return state;
}

CloudState* DataWrapperCloud::GetCloudState(engine::Vector2Int cell) {
    MapState* map = CurrentIsland("DataWrapperCloud", "cloud not read");
    return map != nullptr ? map->FindCloud(cell) : nullptr;
}

bool DataWrapperCloud::Migrate(void (*hide)(void*, engine::Vector2Int), void* context) {
    MapState* map = CurrentIsland("DataWrapperCloud", "old clouds not converted");
    if (map == nullptr || map->clouds.empty()) return false;
    std::unordered_set<engine::Vector2Int> remaining;
    for (const CloudState& old : map->clouds)
        remaining.insert(old.position);
    map->cloudDict.clear();
    // Logs distinct cells, then old entries: three entries over two cells give 2_3.
    engine::Log::Info(std::to_string(remaining.size()) + "_" + std::to_string(map->clouds.size()));
    for (std::size_t i = 0; i < map->cloudStates.size(); ++i) {
        CloudState& state = map->cloudStates[i];
        map->cloudDict.emplace(state.position, i);
        state.active = remaining.contains(state.position);
        if (!state.active) hide(context, state.position);
    }
    // Emptying the old list marks the conversion as done; the next call finds it empty and returns
    // false.
    map->clouds.clear();
    return true;
}

} // namespace game
