// The cell indexes of an island record.
#include "data/records/saved/MapState.h"

namespace game {

namespace {

// Maps grid cells to list positions for an island's resources, clouds and loot, so a lookup by
// cell needs no scan. Shared templates rebuild an index, look up a cell and append a record; the
// member functions bind them to one list and its index. Code that edits a list directly must call
// UpdateDictionary before the next lookup, because a lookup does not compare the found record's
// position with the cell.
template <class State>
void Index(const std::vector<State>& list, std::unordered_map<engine::Vector2Int, std::size_t>& index) {
    index.clear();
    index.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        index.emplace(list[i].position.ToVector2Int(), i);
}

template <class State>
State* Find(std::vector<State>& list, const std::unordered_map<engine::Vector2Int, std::size_t>& index,
            engine::Vector2Int cell) {
    auto it = index.find(cell);
    // The size check keeps a position left from a longer list from reading past the end.
    if (it == index.end() || it->second >= list.size()) return nullptr;
    return &list[it->second];
}

template <class State>
State& Add(std::vector<State>& list, std::unordered_map<engine::Vector2Int, std::size_t>& index,
           State state) {
    list.push_back(std::move(state));
    // Runs after the push, so the position is size - 1: a third record gets 2.
    index.emplace(list.back().position.ToVector2Int(), list.size() - 1);
    return list.back();
}

} // namespace

MapState MapState::CreateNew(int mapId) {
    MapState map;
    map.id = mapId;
    map.bridgeStates.emplace_back("br_" + std::to_string(mapId) + "_0", true);
    return map;
}

void MapState::UpdateDictionary() {
    Index(resourceStates, resourceDict);
    // Only cloudStates is indexed; the separate clouds list is not.
    Index(cloudStates, cloudDict);
    Index(loots, lootDict);
}

ResourceState* MapState::FindResource(engine::Vector2Int cell) {
    return Find(resourceStates, resourceDict, cell);
}
CloudState* MapState::FindCloud(engine::Vector2Int cell) {
    return Find(cloudStates, cloudDict, cell);
}
LootState* MapState::FindLoot(engine::Vector2Int cell) {
    return Find(loots, lootDict, cell);
}

ResourceState& MapState::AddResource(ResourceState state) {
    return Add(resourceStates, resourceDict, std::move(state));
}
LootState& MapState::AddLoot(LootState state) {
    return Add(loots, lootDict, std::move(state));
}

bool MapState::RemoveLoot(engine::Vector2Int cell) {
    auto it = lootDict.find(cell);
    if (it == lootDict.end()) return false;
    std::size_t removed = it->second;
    // A position past the end erases nothing, but the rebuild below still clears its entry.
    if (removed < loots.size()) loots.erase(loots.begin() + static_cast<std::ptrdiff_t>(removed));
    // Later positions moved down by one; a rebuild also re-indexes any duplicate of the cell that follows.
    Index(loots, lootDict);
    return true;
}

} // namespace game
