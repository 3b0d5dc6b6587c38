// The storage tabs: which items each lists, the unlock-level order, and the cells.
#include "ui/panels/inventory/TabInventory.h"

#include "data/tables/ConfigWrapperItem.h"
#include "engine/scene/Engine.h"

#include <algorithm>

namespace game {

std::vector<std::string> TabInventory::SortedByUnlockLevel(std::vector<std::pair<std::string, int>> rows) {
    // The sort is stable, so equal levels keep their sheet order: (a, 3), (b, 1), (c, 3) becomes
    // b, a, c. The rows come in by value, which lets their ids be moved out below.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    std::vector<std::string> ids;
    ids.reserve(rows.size());
    for (auto& row : rows)
        ids.push_back(std::move(row.first));
    return ids;
}

// Adds to elements without clearing it, so it is meant to run once per tab; a second run would
// make a second set of cells. Without a holder or a template it makes none.
void TabInventory::SpawnItems() {
    engine::GameObject* holder = elementHolder.Get();
    if (holder == nullptr || eleStorageTemplate.empty()) return;
    for (const std::string& id : Items()) {
        engine::GameObject* cell = engine::Engine::Current().Instantiate(eleStorageTemplate.name, holder);
        auto* element = cell ? cell->GetComponent<EleInventoryUI>() : nullptr;
        // A failed instantiation, or a cell without the component, is skipped and not listed, so
        // the other cells still appear.
        if (element == nullptr) continue;
        elements.emplace_back(element);
        element->Init(id);
    }
}

void TabInventory::OnEnable() {
    for (const auto& cell : elements) {
        // Each cell is initialised again with the id it already has, which brings it up to date
        // after changes made while the tab was hidden.
        if (EleInventoryUI* element = cell.Get()) element->Init(element->Id);
    }
}

std::vector<std::string> TabResourceInventory::Items() const {
    std::vector<std::pair<std::string, int>> rows;
    for (const MaterialData& row : ConfigWrapperItem::GetAllMaterialData())
        rows.emplace_back(row.id, row.unlockLevel);
    return SortedByUnlockLevel(std::move(rows));
}

std::vector<std::string> TabSpecialInventory::Items() const {
    std::vector<std::pair<std::string, int>> rows;
    for (const SpecialItemData& row : ConfigWrapperItem::GetAllSpecialItemData()) {
        // Keeps ids with a single character before the underscore: "s_1" passes, "ss_999" does
        // not. The size test guards the index.
        if (row.id.size() > 1 && row.id[1] == '_') rows.emplace_back(row.id, row.unlockLevel);
    }
    return SortedByUnlockLevel(std::move(rows));
}

std::vector<std::string> TabToolInventory::Items() const {
    std::vector<std::pair<std::string, int>> rows;
    for (const ToolData& row : ConfigWrapperItem::GetAllToolData()) {
        // Food shares the tool sheet but gets no cell in this tab.
        if (!ConfigWrapperItem::IsFood(row.id)) rows.emplace_back(row.id, row.unlockLevel);
    }
    return SortedByUnlockLevel(std::move(rows));
}

} // namespace game
