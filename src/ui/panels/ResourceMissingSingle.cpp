// Buying one missing item: the price shown is the price charged.
#include "ui/panels/ResourceMissingSingle.h"

#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/MessageManager.h"
#include "core/text/GameUtils.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/tables/ConfigWrapperItem.h"
#include "engine/tween/Tweens.h"
#include "ui/framework/ItemIcon.h"
#include "ui/hud/UIPlay.h"
#include "ui/panels/ResourceMissingElement.h"
#include "world/map/MapManager.h"

#include <cmath>

namespace game {

// Prices a missing item, shows the offer and sells it for gems. Show stores the item, the count,
// the price and the caller's action; OnClickBuy charges that stored price, hands over the items,
// runs the action and announces the data change before closing. Prices exist for three id prefixes
// and are rounded up once over the whole count, so 3 units at 0.5 gems cost 2.
std::optional<int> ResourceMissingSingle::PriceOf(const std::string& itemId, int count) {
    const bool priced =
        itemId.rfind("s_", 0) == 0 || itemId.rfind("m_", 0) == 0 || itemId.rfind("t_", 0) == 0;
    if (!priced) return std::nullopt;
    return static_cast<int>(std::ceil(ConfigWrapperItem::GetItemCost(itemId) * static_cast<float>(count)));
}

void ResourceMissingSingle::Show(const std::string& itemId, int count, std::function<void()> action) {
    // Nothing is missing, so the popup goes at once; the running scale tween is stopped because no
    // closing animation follows.
    if (count <= 0) {
        if (auto* frame = popup.Get()) engine::Tweens::Kill(frame->transform());
        gameObject()->SetActive(false);
        return;
    }
    id = itemId;
    amount = count;
    onClick = std::move(action);
    LoadIcon(icon.Get(), id, this);
    if (auto* label = textTitle.Get()) label->text = GameUtils::GetTranslateText("name_" + id);
    if (auto* label = textDescription.Get()) label->text = GameUtils::GetTranslateText("des_" + id);
    if (auto* label = textAmount.Get()) label->text = "x" + std::to_string(amount);
    if (const std::optional<int> price = PriceOf(id, amount)) {
        price_ = *price;
        if (auto* label = textPrice.Get()) label->text = std::to_string(price_);
    }
    // A purchase leaves this set, so each showing has to clear it before Buy works again.
    hasClick = false;
    OpenWith(popup.Get(), /*fromCurrentScale=*/true);
}

void ResourceMissingSingle::OnClickBuy() {
    if (hasClick) return;
    // With too few gems nothing is charged, and the popup stays up behind the gem purchase.
    if (DataWrapperItem::Gem() < price_) {
        if (auto* hud = UIPlay::Instance()) hud->OnClickAddGem();
        engine::WeakRef<ResourceMissingSingle> self(this);
        ManagerExtension::DelayInvoke(
            this,
            [self] {
                if (auto* popupSelf = self.Get()) popupSelf->hasClick = false;
            },
            RETRY_DELAY);
        return;
    }
    // Set before anything is spent, so a second press during the closing animation cannot buy
    // twice.
    hasClick = true;
    DataWrapperItem::SetGem(DataWrapperItem::Gem() - price_);
    AddBoughtItem(id, amount);
    // Runs after the items are added, so the caller's action can already count on them.
    if (onClick) onClick();
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->SendMessage(Message::Of<ZelMessageType::OnDataChange>());
    OnClickClose();
}

void ResourceMissingSingle::OnClickClose() {
    CloseWith(popup.Get());
}

void ResourceMissingSingle::OnClickFind() {
    // The navigator points at a source of the item, and the popup makes way for it.
    if (MapManager* map = MapManager::Instance()) map->FindSource(id);
    OnClickClose();
}

} // namespace game
