// Buying one missing item: the price shown is the price charged.
#include "ui/panels/shortfall/ResourceMissingSingle.h"

#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/MessageManager.h"
#include "core/text/GameUtils.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/tables/ConfigWrapperItem.h"
#include "engine/base/Log.h"
#include "engine/tween/Tweens.h"
#include "ui/framework/ItemIcon.h"
#include "ui/hud/UIPlay.h"
#include "ui/panels/shortfall/ResourceMissingElement.h"
#include "world/map/MapManager.h"

#include <cmath>

namespace game {

namespace {
// An item's description, or nothing while the text tables have none for it (never the bare key).
std::string DescriptionOf(const std::string& itemId) {
    const std::string key = "des_" + itemId;
    std::string text = GameUtils::GetTranslateText(key);
    return text == key ? std::string() : text;
}
} // namespace

std::optional<int> ResourceMissingSingle::PriceOf(const std::string& itemId, int count) {
    // Only an item with a sheet row has a price; anything else would be sold for whatever the popup
    // showed last.
    bool priced = false;
    if (itemId.starts_with("m_"))
        priced = ConfigWrapperItem::GetMaterialData(itemId) != nullptr;
    else if (itemId.starts_with("t_"))
        priced = ConfigWrapperItem::GetToolData(itemId) != nullptr;
    else if (itemId.starts_with("s_"))
        priced = ConfigWrapperItem::GetSpecialItemData(itemId) != nullptr;
    else if (itemId.starts_with("bs"))
        priced = ConfigWrapperItem::GetBoosterTimeData(itemId) != nullptr;
    if (!priced) return std::nullopt;
    return static_cast<int>(std::ceil(ConfigWrapperItem::GetItemCost(itemId) * static_cast<float>(count)));
}

void ResourceMissingSingle::Show(const std::string& itemId, int count, std::function<void()> action) {
    if (count <= 0) {
        if (auto* frame = popup.Get()) engine::Tweens::Kill(frame->transform());
        gameObject()->SetActive(false);
        return;
    }
    const std::optional<int> price = PriceOf(itemId, count);
    if (!price) {
        engine::Log::Error("missing-item popup: \"" + itemId + "\" has no price; not offered for sale");
        // Nothing stays on offer: a late tap on buy finds no item and no price.
        id.clear();
        amount = 0;
        price_ = 0;
        onClick = {};
        hasClick = true;
        if (auto* frame = popup.Get()) engine::Tweens::Kill(frame->transform());
        gameObject()->SetActive(false);
        return;
    }
    id = itemId;
    amount = count;
    price_ = *price;
    onClick = std::move(action);
    LoadIcon(icon.Get(), id, this);
    if (auto* label = textTitle.Get()) label->text = GameUtils::GetTranslateText("name_" + id);
    if (auto* label = textDescription.Get()) label->text = DescriptionOf(id);
    if (auto* label = textAmount.Get()) label->text = "x" + std::to_string(amount);
    if (auto* label = textPrice.Get()) label->text = std::to_string(price_);
    hasClick = false;
    OpenWith(popup.Get(), /*fromCurrentScale=*/true);
}

void ResourceMissingSingle::OnClickBuy() {
    if (hasClick || id.empty()) return;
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
    hasClick = true;
    DataWrapperItem::SetGem(DataWrapperItem::Gem() - price_);
    AddBoughtItem(id, amount);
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
