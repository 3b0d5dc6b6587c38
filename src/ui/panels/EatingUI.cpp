// The eating panel's list of foods.
#include "ui/panels/EatingUI.h"

#include "data/tables/ConfigWrapperItem.h"

namespace game {

void EatingUI::Initialize() {
    foodIds.clear();
    for (const ToolData& row : ConfigWrapperItem::GetAllToolData()) {
        if (ConfigWrapperItem::IsFood(row.id)) foodIds.push_back(row.id);
    }
}

} // namespace game
