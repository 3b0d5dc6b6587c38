// The item table and its look-ups.
#include "data/tables/ConfigWrapperItem.h"

#include "data/records/sheets/BuildingData.h"
#include "data/tables/SheetTexts.h"

namespace game {

namespace {

// Loads four item sheets into tables keyed by id and derives two indexes at load: the building
// that crafts each tool, and the set of food ids. The static look-ups read the loaded instance and
// give null, an empty list, zero or false without one. Cost and unlock level go through ByPrefix,
// which picks the table from the id's prefix. Remote rows replace tools and special items only,
// and both indexes keep their load-time contents.
template <class Row> std::string IdOf(const Row& row) {
    return row.id;
}

// Static storage, because the list getters return these by reference when no table is loaded.
const std::vector<MaterialData> kNoMaterials;
const std::vector<ToolData> kNoTools;
const std::vector<SpecialItemData> kNoSpecials;
const std::vector<BoosterTimeData> kNoBoosters;

// A value of the row that the id's first two characters choose; 0 for other prefixes and missing rows.
template <class Result, class Pick> Result ByPrefix(const std::string& id, Pick pick) {
    // The generic lambda accepts each of the four row types, and a null row becomes Result{},
    // which is 0 for int and 0.0f for float.
    auto of = [&](const auto* row) { return row ? static_cast<Result>(pick(*row)) : Result{}; };
    if (id.starts_with("m_")) return of(ConfigWrapperItem::GetMaterialData(id));
    if (id.starts_with("t_")) return of(ConfigWrapperItem::GetToolData(id));
    if (id.starts_with("s_")) return of(ConfigWrapperItem::GetSpecialItemData(id));
    // An id such as bs_1 starts with b and cannot match the s_ test above, so the order of these
    // tests does not matter.
    if (id.starts_with("bs")) return of(ConfigWrapperItem::GetBoosterTimeData(id));
    return Result{};
}

} // namespace

ConfigWrapperItem::ConfigWrapperItem()
    : materials_(IdOf<MaterialData>)
    , tools_(IdOf<ToolData>)
    , specials_(IdOf<SpecialItemData>)
    , boosters_(IdOf<BoosterTimeData>) {}

void ConfigWrapperItem::LoadConfig() {
    StoreInstance();
    // The building sheet is read here only for its canCraft lists; its rows are not kept.
    auto buildings = SheetTexts::GetConfigData<BuildingData>("ConfigBuildings");
    auto materials = SheetTexts::GetConfigData<MaterialData>("ConfigMaterials");
    auto specials = SheetTexts::GetConfigData<SpecialItemData>("ConfigSpecials");
    auto tools = SheetTexts::GetConfigData<ToolData>("ConfigTools");
    auto boosters = SheetTexts::GetConfigData<BoosterTimeData>("ConfigBoosterTime");

    // emplace leaves a key that exists alone, which is how the first building keeps a tool: if b_1
    // and then b_2 list t_5, t_5 stays with b_1. For the same reason the map must be emptied
    // first, or a second load would keep the old buildings.
    craftFrom_.clear();
    if (buildings) {
        for (const BuildingData& building : *buildings) {
            for (const std::string& tool : building.canCraft)
                craftFrom_.emplace(tool, building.id);
        }
    }
    materials_.Load(std::move(materials));
    tools_.Load(std::move(tools));
    // Foods are picked from tools_, so that table must be loaded first; the local rows have been
    // moved into it by now.
    foods_.clear();
    for (const ToolData& tool : tools_.All()) {
        if (tool.IsFood()) foods_.insert(tool.id);
    }
    specials_.Load(std::move(specials));
    boosters_.Load(std::move(boosters));
}

void ConfigWrapperItem::UpdateRemoteConfigMap(const MapRemoteConfig& block) {
    // A part that is absent from the block leaves its table as it was.
    if (block.tools) tools_.Override(*block.tools);
    if (block.specials) specials_.Override(*block.specials);
}

const MaterialData* ConfigWrapperItem::GetMaterialData(const std::string& id) {
    return IfLoaded([&](const auto& table) { return table.materials_.Find(id); }, nullptr);
}

const ToolData* ConfigWrapperItem::GetToolData(const std::string& id) {
    return IfLoaded([&](const auto& table) { return table.tools_.Find(id); }, nullptr);
}

const SpecialItemData* ConfigWrapperItem::GetSpecialItemData(const std::string& id) {
    return IfLoaded([&](const auto& table) { return table.specials_.Find(id); }, nullptr);
}

const BoosterTimeData* ConfigWrapperItem::GetBoosterTimeData(const std::string& id) {
    return IfLoaded([&](const auto& table) { return table.boosters_.Find(id); }, nullptr);
}

const std::vector<MaterialData>& ConfigWrapperItem::GetAllMaterialData() {
    // decltype(auto) passes on the reference that All gives; a plain auto return type would copy
    // the whole list.
    return IfLoaded([](const auto& table) -> decltype(auto) { return table.materials_.All(); }, kNoMaterials);
}

const std::vector<ToolData>& ConfigWrapperItem::GetAllToolData() {
    return IfLoaded([](const auto& table) -> decltype(auto) { return table.tools_.All(); }, kNoTools);
}

const std::vector<SpecialItemData>& ConfigWrapperItem::GetAllSpecialItemData() {
    return IfLoaded([](const auto& table) -> decltype(auto) { return table.specials_.All(); }, kNoSpecials);
}

const std::vector<BoosterTimeData>& ConfigWrapperItem::GetAllBoosterTimeData() {
    return IfLoaded([](const auto& table) -> decltype(auto) { return table.boosters_.All(); }, kNoBoosters);
}

bool ConfigWrapperItem::IsInventoryItem(const std::string& id) {
    return id.starts_with("m_") || id.starts_with("t_");
}

bool ConfigWrapperItem::IsFood(const std::string& id) {
    return IfLoaded([&](const auto& table) { return table.foods_.count(id) > 0; }, false);
}

float ConfigWrapperItem::GetItemCost(const std::string& id) {
    // The lambda is compiled for all four row types, so each of them must have a gemPerOne member.
    return ByPrefix<float>(id, [](const auto& row) { return row.gemPerOne; });
}

int ConfigWrapperItem::GetItemUnlockLevel(const std::string& id) {
    return ByPrefix<int>(id, [](const auto& row) { return row.unlockLevel; });
}

// The pointer leads into craftFrom_, which the next LoadConfig clears.
const std::string* ConfigWrapperItem::GetToolCraftFrom(const std::string& toolId) {
    auto* self = Instance();
    if (!self) return nullptr;
    auto it = self->craftFrom_.find(toolId);
    return it == self->craftFrom_.end() ? nullptr : &it->second;
}

std::vector<std::string> ConfigWrapperItem::GetUnlockByLevelUp(int level) {
    std::vector<std::string> ids;
    for (const ToolData& tool : GetAllToolData()) {
        // The level must match exactly: at level 5 a tool unlocked at 4 is not listed again. The
        // showOnLevelUp test applies to tools only.
        if (tool.unlockLevel == level && tool.showOnLevelUp) ids.push_back(tool.id);
    }
    for (const MaterialData& material : GetAllMaterialData()) {
        if (material.unlockLevel == level) ids.push_back(material.id);
    }
    return ids;
}

} // namespace game
