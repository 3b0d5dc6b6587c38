// The building table: one row per building id and level, keyed "<id>_<clamped level>".
#pragma once

#include "data/records/sheets/BuildingData.h"
#include "data/tables/BaseConfigWrapper.h"
#include "data/tables/SheetTable.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace game {

class ConfigWrapperBuilding : public ConfigWrapperInstance<ConfigWrapperBuilding> {
public:
    ConfigWrapperBuilding();

    // The highest level a row may have, the highest its key can name: a row beyond it is logged and left
    // out, since a building makes its look for every level up to its highest.
    static constexpr int MAX_BUILDING_LEVEL = 999;

    void LoadConfig() override;
    // Replaces rows by full key; the maximum levels and the energy and storage sets keep their load-time
    // contents.
    void UpdateRemoteConfigMap(const MapRemoteConfig& block) override;

    // "<id>_<level>" with the level clamped to 1..999 (levels 0 and -1 read the level-1 row).
    static std::string GetBuildingDataKey(const std::string& id, int level);
    static const BuildingData* GetBuildingData(const std::string& id, int level);
    static const BuildingData* GetMaxBuildingData(const std::string& id);
    // 0 for an id without rows.
    static int GetBuildingMaxLevel(const std::string& id);
    static const std::unordered_set<std::string>& GetEnergyBuilding();
    static const std::unordered_set<std::string>& GetStorageBuilding();
    static const std::vector<BuildingData>& GetAllBuildings();
    // "<id>x<level>" of each row unlocked at the player level, leaving out "b_121" and rows tied to cave
    // quests ("cq...") or to the "q_10" quests.
    static std::vector<std::string> GetUnlockByLevelUp(int level);

private:
    SheetTable<BuildingData> rows_;
    std::unordered_map<std::string, int> maxLevel_;
    std::unordered_set<std::string> energyBuildings_;
    std::unordered_set<std::string> storageBuildings_;
};

} // namespace game
