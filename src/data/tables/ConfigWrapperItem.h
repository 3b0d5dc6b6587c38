// The item table: materials, tools and foods, special items and boosters, with the crafting-building map.
#pragma once

#include "data/records/sheets/BoosterTimeData.h"
#include "data/records/sheets/MaterialData.h"
#include "data/records/sheets/SpecialItemData.h"
#include "data/records/sheets/ToolData.h"
#include "data/tables/BaseConfigWrapper.h"
#include "data/tables/SheetTable.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace game {

class ConfigWrapperItem : public ConfigWrapperInstance<ConfigWrapperItem> {
public:
    ConfigWrapperItem();

    void LoadConfig() override;
    // Tool rows, then special-item rows, replace rows by id.
    void UpdateRemoteConfigMap(const MapRemoteConfig& block) override;

    static const MaterialData* GetMaterialData(const std::string& id);
    static const ToolData* GetToolData(const std::string& id);
    static const SpecialItemData* GetSpecialItemData(const std::string& id);
    static const BoosterTimeData* GetBoosterTimeData(const std::string& id);
    static const std::vector<MaterialData>& GetAllMaterialData();
    static const std::vector<ToolData>& GetAllToolData();
    static const std::vector<SpecialItemData>& GetAllSpecialItemData();
    static const std::vector<BoosterTimeData>& GetAllBoosterTimeData();

    // Materials ("m_") and tools ("t_") are what the inventory holds.
    static bool IsInventoryItem(const std::string& id);
    static bool IsFood(const std::string& id);
    // gemPerOne (unlockLevel) of the row the id's prefix names ("m_", "t_", "s_", "bs"); 0 for any other
    // prefix, a missing row or an id shorter than two characters.
    static float GetItemCost(const std::string& id);
    static int GetItemUnlockLevel(const std::string& id);
    // The building that crafts the tool (the first in the building sheet that lists it); none when none does.
    static const std::string* GetToolCraftFrom(const std::string& toolId);
    // Tools unlocked at the level that are shown on level-up, then materials unlocked at it, in sheet order.
    static std::vector<std::string> GetUnlockByLevelUp(int level);

private:
    SheetTable<MaterialData> materials_;
    SheetTable<ToolData> tools_;
    SheetTable<SpecialItemData> specials_;
    SheetTable<BoosterTimeData> boosters_;
    std::unordered_map<std::string, std::string> craftFrom_;
    std::unordered_set<std::string> foods_;
};

} // namespace game
