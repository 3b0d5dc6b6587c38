// A requirement row's count and its find button.
#include "ui/panels/production/crafting/MaterialUI.h"

#include "data/accessors/player/DataWrapperItem.h"
#include "liveops/panels/ShopPanel.h"
#include "ui/framework/ItemIcon.h"
#include "ui/panels/production/CraftingUI.h"
#include "world/map/MapManager.h"

namespace game {

// Fills one requirement row and answers its find button. Init stores the item id that Find later
// acts on, so a row has to be initialised before its button can lead anywhere.
void MaterialUI::Init(const std::string& itemId, int count) {
    id = itemId;
    const int held = DataWrapperItem::GetItem(itemId);
    // Only the held number is coloured: 3 held of 5 needed gives a red 3 before /5, while 5 of 5
    // is already green.
    if (engine::Text* label = countText.Get())
        label->text = std::string(held < count ? SHORT_COLOR : ENOUGH_COLOR) + std::to_string(held) +
                      "</color>/" + std::to_string(count);
    LoadIcon(icon.Get(), itemId, this);
    gameObject()->SetActive(true);
}

void MaterialUI::Find() {
    if (id == DataWrapperItem::ENERGY) {
        if (ShopPanel* shop = ShopPanel::Instance()) shop->Show();
        return;
    }
    if (MapManager* map = MapManager::Instance()) map->FindSource(id);
    if (CraftingUI* panel = CraftingUI::ExistingInstance()) panel->Close();
}

} // namespace game
