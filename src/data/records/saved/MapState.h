// The saved state of one island ("MAP_{0}.dat"), with its in-memory cell indexes that are never written.
#pragma once

#include "data/records/saved/AchievementState.h"
#include "data/records/saved/AnimalState.h"
#include "data/records/saved/BridgeState.h"
#include "data/records/saved/BuildingState.h"
#include "data/records/saved/CloudState.h"
#include "data/records/saved/CountObject.h"
#include "data/records/saved/DecorationState.h"
#include "data/records/saved/FarmState.h"
#include "data/records/saved/LootState.h"
#include "data/records/saved/OrderSourceState.h"
#include "data/records/saved/QuestState.h"
#include "data/records/saved/ResourceState.h"
#include "data/records/saved/ToolState.h"
#include "data/records/saved/WheelState.h"
#include "engine/math/Vector2Int.h"
#include "engine/serial/RecordFields.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace game {

struct MapState {
    int id = 0;
    std::vector<CountObject> mineralAdsInitTimeStamp;
    std::vector<BridgeState> bridgeStates;
    std::vector<BuildingState> buildingStates;
    std::vector<ToolState> toolStates;
    std::vector<ResourceState> resourceStates;
    std::vector<AnimalState> animalStates;
    std::vector<FarmState> farmStates;
    std::vector<QuestState> questStates;
    std::vector<std::string> questsCompleted;
    std::vector<OrderSourceState> orderSources;
    std::vector<LootState> loots;
    std::vector<CloudState> clouds;
    std::vector<CloudState> cloudStates;
    std::vector<AchievementState> achievement;
    std::vector<DecorationState> decoration;
    WheelState wheelState;

    // Cell indexes. They hold positions in their lists, not pointers: a list that grows keeps every
    // index valid, and a copied island's indexes point into the copy's own lists.
    std::unordered_map<engine::Vector2Int, std::size_t> resourceDict;
    std::unordered_map<engine::Vector2Int, std::size_t> cloudDict;
    std::unordered_map<engine::Vector2Int, std::size_t> lootDict;
    // One table per AchievementType number (position = number; numbers without a type hold empty tables):
    // achievement id -> position in `achievement`.
    std::vector<std::unordered_map<std::string, std::size_t>> achievementDict;

    // A new island: one unlocked bridge "br_<id>_0" and nothing else.
    static MapState CreateNew(int mapId);

    // Rebuilds the three cell indexes from their lists; a cell that occurs twice keeps its first record.
    void UpdateDictionary();

    // The record on a cell, none when the index has none; valid until its list changes.
    ResourceState* FindResource(engine::Vector2Int cell);
    CloudState* FindCloud(engine::Vector2Int cell);
    LootState* FindLoot(engine::Vector2Int cell);
    // Appends to the list and indexes the record unless its cell is already indexed.
    ResourceState& AddResource(ResourceState state);
    LootState& AddLoot(LootState state);
    // Removes the indexed loot of a cell from the list and the index; false when there is none.
    bool RemoveLoot(engine::Vector2Int cell);

    ENGINE_FIELDS(MapState, id, mineralAdsInitTimeStamp, bridgeStates, buildingStates, toolStates,
                  resourceStates, animalStates, farmStates, questStates, questsCompleted, orderSources, loots,
                  clouds, cloudStates, achievement, decoration, wheelState)
};

} // namespace game
