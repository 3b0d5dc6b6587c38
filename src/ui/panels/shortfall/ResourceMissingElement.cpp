// A row of the missing-items popup, and the grant of a bought item.
#include "ui/panels/shortfall/ResourceMissingElement.h"

#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/saved/AchievementState.h"
#include "ui/framework/ItemIcon.h"
#include "ui/panels/production/CraftingUI.h"
#include "world/map/MapManager.h"

namespace game {

void AddBoughtItem(const std::string& id, int amount) {
    DataWrapperItem::AddItem(id, amount, false);
    if (AchievementState* counter = DataWrapperQuest::GetAchievement(AchievementType::StartCrafting, id))
        counter->count += amount;
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->SendMessage(Message::Of<ZelMessageType::OnStartCrafting>({id, amount}));
}

void ResourceMissingElement::Setup(const std::string& itemId, int amount, std::function<void()> onFind) {
    id = itemId;
    onClickFind = std::move(onFind);
    LoadIcon(icon.Get(), itemId, this);
    if (auto* label = textAmount.Get()) label->text = "x" + std::to_string(amount);
}

void ResourceMissingElement::OnClickFind() {
    // The navigator points at a source of the item; then the row's callback (which closes this popup) and
    // the crafting panel makes way too.
    if (MapManager* map = MapManager::Instance()) map->FindSource(id);
    if (onClickFind) onClickFind();
    if (auto* crafting = CraftingUI::ExistingInstance()) crafting->Close();
}

} // namespace game
