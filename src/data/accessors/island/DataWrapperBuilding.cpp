// The building accessor and the capacity rules.
#include "data/accessors/island/DataWrapperBuilding.h"

#include "data/accessors/island/DataWrapperMap.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/records/saved/BuildingState.h"
#include "data/records/saved/MapState.h"
#include "data/tables/ConfigWrapperBuilding.h"
#include "engine/base/Log.h"

#include <algorithm>

namespace game {

namespace {

// Finds or creates building states and turns building levels into the player's energy, food and
// inventory limits. Each limit starts from the design row of one fixed building, read through
// RowOf at that building's level, and is handed to DataWrapperInfo. The limits are computed at
// initialisation and whenever a Calculate method is called; changing a state here does not refresh
// them.
const BuildingData* RowOf(const std::string& id) {
    return ConfigWrapperBuilding::GetBuildingData(id, DataWrapperBuilding::GetBuildingLevel(id));
}

void MissingRow(const char* rule, const std::string& id) {
    engine::Log::Error(std::string(rule) + ": no building row for " + id + "; the limit is left as it was");
}

} // namespace

void DataWrapperBuilding::Initialize(GameData& data) {
    DataWrapperInstance::Initialize(data);
    CalculateMaxEnergy();
    CalculateMaxFood();
    CalculateMaxInventory();
}

// Lookups by id end here, even a plain level query, so asking about a building the island lacks
// appends a state to its list. Treat any call that takes an id as one that may invalidate state
// pointers obtained earlier.
BuildingState& DataWrapperBuilding::FindOrAdd(MapState& map, const std::string& id) {
    auto& list = map.buildingStates;
    auto it = std::find_if(list.begin(), list.end(), [&](const BuildingState& s) { return s.id == id; });
    if (it != list.end()) return *it;
    return list.emplace_back(id);
}

BuildingState* DataWrapperBuilding::GetBuildingState(const std::string& id) {
    MapState* map = CurrentIsland("DataWrapperBuilding", "building " + id);
    return map != nullptr ? &FindOrAdd(*map, id) : nullptr;
}

BuildingState* DataWrapperBuilding::GetBuildingStateByMap(const std::string& id, int idMap) {
    MapState* map = DataWrapperMap::GetMapById(idMap);
    return map != nullptr ? &FindOrAdd(*map, id) : nullptr;
}

BuildingState* DataWrapperBuilding::CreateBuilding(const std::string& id,
                                                   const Vector2IntSerializable& position) {
    BuildingState* state = GetBuildingState(id);
    if (state == nullptr) return nullptr;
    state->position = position;
    // Also resets a reused state, whatever level it had. At level 0 a building is on the island
    // but adds nothing in the energy and storage loops, which count from level 1.
    state->level = 0;
    return state;
}

void DataWrapperBuilding::UpdateBuildingPosition(const std::string& id,
                                                 const Vector2IntSerializable& position) {
    if (BuildingState* state = GetBuildingState(id)) state->position = position;
}

const BuildingData* DataWrapperBuilding::GetCurrentBuildingData(const std::string& id) {
    return RowOf(id);
}

int DataWrapperBuilding::GetBuildingLevel(const std::string& id) {
    const BuildingState* state = GetBuildingState(id);
    return state != nullptr ? state->level : -1;
}

void DataWrapperBuilding::CalculateMaxEnergy() {
    // An unplaced b_02 has level -1, which reads the level 1 row, so its energy counts even before
    // it stands on the island.
    const BuildingData* base = RowOf("b_02");
    if (base == nullptr) return MissingRow("CalculateMaxEnergy", "b_02");
    int max = base->baseEnergy;
    for (const std::string& id : ConfigWrapperBuilding::GetEnergyBuilding()) {
        // The base is already in the sum. Buildings at level 0 or -1 must be skipped explicitly,
        // since RowOf would give them the level 1 row: a base of 100, a building worth 20 at level
        // 2 and another at level 0 make 120.
        if (id == "b_02" || GetBuildingLevel(id) <= 0) continue;
        if (const BuildingData* row = RowOf(id)) max += row->baseEnergy;
    }
    DataWrapperInfo::SetMaxEnergy(max);
}

void DataWrapperBuilding::CalculateMaxFood() {
    // Food follows this one building alone; nothing is summed.
    const BuildingData* row = RowOf("b_10");
    if (row == nullptr) return MissingRow("CalculateMaxFood", "b_10");
    DataWrapperInfo::SetMaxFood(row->maxFood);
}

void DataWrapperBuilding::CalculateMaxInventory() {
    const BuildingData* base = RowOf("b_03");
    if (base == nullptr) return MissingRow("CalculateMaxInventory", "b_03");
    int max = base->storage;
    // Unlike the energy rule this counts the base building again once it stands on the island.
    for (const std::string& id : ConfigWrapperBuilding::GetStorageBuilding()) {
        // If the b_03 row holds 50 and the list names b_03, the sum is 50 while it is at level 0
        // and 100 once it is at level 1.
        if (GetBuildingLevel(id) <= 0) continue;
        if (const BuildingData* row = RowOf(id)) max += row->storage;
    }
    DataWrapperInfo::SetMaxInventory(max);
}

} // namespace game
