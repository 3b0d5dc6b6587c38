// A salvage requirement row's find button.
#include "ui/panels/production/salvage/SalvageMateriaUI.h"

#include "data/accessors/player/DataWrapperItem.h"
#include "liveops/panels/ShopPanel.h"
#include "ui/panels/production/salvage/SalvageUI.h"
#include "world/map/MapManager.h"

namespace game {

// Leads from a requirement to where the item can be had. Energy and gems return early, so the
// salvage panel stays open; for other items its Close still refuses while the reward box shows.
void SalvageMateriaUI::Find() {
    if (id == DataWrapperItem::ENERGY || id == DataWrapperItem::GEM) {
        if (ShopPanel* shop = ShopPanel::Instance()) shop->Show();
        return;
    }
    if (MapManager* map = MapManager::Instance()) map->FindSource(id);
    if (SalvageUI* panel = SalvageUI::ExistingInstance()) panel->Close();
}

} // namespace game
