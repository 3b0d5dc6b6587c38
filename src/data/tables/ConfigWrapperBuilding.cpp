// The building table and its look-ups.
#include "data/tables/ConfigWrapperBuilding.h"

#include "data/tables/SheetTexts.h"

namespace game {

namespace {

// Keeps one row per building and level under a joined key, and derives from the rows the highest
// level of each id and the sets of energy and storage buildings. Loading fills the rows first and
// the derived look-ups after. While no table is loaded, look-ups give null, 0 or these empty
// objects, which must outlive the call because they are returned by reference.
const std::vector<BuildingData> kNoRows;
const std::unordered_set<std::string> kNoIds;

// Rows are stored under the same key function the look-ups use, so both sides clamp levels alike.
std::string KeyOf(const BuildingData& row) {
    return ConfigWrapperBuilding::GetBuildingDataKey(row.id, row.level);
}

} // namespace

ConfigWrapperBuilding::ConfigWrapperBuilding()
    : rows_(KeyOf) {}

void ConfigWrapperBuilding::LoadConfig() {
    StoreInstance();
    rows_.Load(RowsNumberedUpTo(
        SheetTexts::GetConfigData<BuildingData>("ConfigBuildings"), MAX_BUILDING_LEVEL,
        [](const BuildingData& row) { return row.level; }, "ConfigBuildings"));
    // Cleared first, so a second load keeps no ids from the one before.
    maxLevel_.clear();
    energyBuildings_.clear();
    storageBuildings_.clear();
    for (const BuildingData& row : rows_.All()) {
        // emplace leaves an existing entry alone, so the next line raises it when needed: levels
        // 1, 3, 2 of one id end at 3, whatever the row order.
        auto [it, added] = maxLevel_.emplace(row.id, row.level);
        if (!added && row.level > it->second) it->second = row.level;
        // One level with energy is enough to put the id in the set, and the same goes for storage
        // below.
        if (row.baseEnergy > 0) energyBuildings_.insert(row.id);
        if (row.storage > 0) storageBuildings_.insert(row.id);
    }
}

void ConfigWrapperBuilding::UpdateRemoteConfigMap(const MapRemoteConfig& block) {
    if (block.buildings)
        if (auto rows = RowsNumberedUpTo(
                block.buildings, MAX_BUILDING_LEVEL, [](const BuildingData& row) { return row.level; },
                "ConfigBuildings"))
            rows_.Override(*rows);
}

std::string ConfigWrapperBuilding::GetBuildingDataKey(const std::string& id, int level) {
    // Levels are held to 1..999: level 0 of "b_121" gives "b_121_1", level 1500 gives "b_121_999".
    int clamped = level >= 1000 ? 999 : level < 2 ? 1 : level;
    return id + "_" + std::to_string(clamped);
}

const BuildingData* ConfigWrapperBuilding::GetBuildingData(const std::string& id, int level) {
    return IfLoaded([&](const auto& table) { return table.rows_.Find(GetBuildingDataKey(id, level)); },
                    nullptr);
}

const BuildingData* ConfigWrapperBuilding::GetMaxBuildingData(const std::string& id) {
    auto* self = Instance();
    if (!self) return nullptr;
    auto it = self->maxLevel_.find(id);
    return it == self->maxLevel_.end() ? nullptr : GetBuildingData(id, it->second);
}

int ConfigWrapperBuilding::GetBuildingMaxLevel(const std::string& id) {
    auto* self = Instance();
    if (!self) return 0;
    auto it = self->maxLevel_.find(id);
    // 0 stands for an unknown id as well as for a table not yet loaded.
    return it == self->maxLevel_.end() ? 0 : it->second;
}

const std::unordered_set<std::string>& ConfigWrapperBuilding::GetEnergyBuilding() {
    return IfLoaded(&ConfigWrapperBuilding::energyBuildings_, kNoIds);
}

const std::unordered_set<std::string>& ConfigWrapperBuilding::GetStorageBuilding() {
    return IfLoaded(&ConfigWrapperBuilding::storageBuildings_, kNoIds);
}

const std::vector<BuildingData>& ConfigWrapperBuilding::GetAllBuildings() {
    return IfLoaded([](const auto& table) -> decltype(auto) { return table.rows_.All(); }, kNoRows);
}

std::vector<std::string> ConfigWrapperBuilding::GetUnlockByLevelUp(int level) {
    std::vector<std::string> unlocks;
    for (const BuildingData& row : GetAllBuildings()) {
        // Keeps rows unlocked at exactly this level, not those from earlier levels.
        if (row.unlockLevel != level || row.id == "b_121" || row.id.starts_with("cq")) continue;
        // Only the first quest is looked at, and by prefix, so "q_10" also matches "q_105".
        if (!row.unlockQuest.empty() &&
            (row.unlockQuest.front().starts_with("cq") || row.unlockQuest.front().starts_with("q_10")))
            continue;
        // Level 2 of "b_5" is reported as "b_5x2"; an id appears once for each of its matching
        // rows.
        unlocks.push_back(row.id + "x" + std::to_string(row.level));
    }
    return unlocks;
}

} // namespace game
