// Buying several missing items at once: all of them or none.
#include "ui/panels/shortfall/ResourceMissingMultiple.h"

#include "core/audio/AudioManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/text/GameUtils.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/progress/DataWrapperTutorialDialog.h"
#include "data/save/DataController.h"
#include "data/save/PlayerPrefController.h"
#include "data/tables/ConfigWrapperItem.h"
#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "progression/tutorial/PassiveTutorialObject.h"
#include "ui/hud/UIPlay.h"

#include <cmath>

namespace game {

// Sells the whole shortfall of an action for one gem price. Init stores the list and callbacks,
// fills one row per item and shows the price; OnClickBuy charges from the same stored list, grants
// the items, runs onClick, saves and closes, while a find button or the close button ends in
// onClose instead. hasClick is the gate: Init opens it and a buy tap shuts it. The sum is left
// fractional here, so the label and the charge each round it up: 1.2 + 1.2 gives 2.4, shown and
// paid as 3.
float ResourceMissingMultiple::PriceSum(const std::vector<CountObject>& items) {
    float sum = 0;
    for (const CountObject& item : items)
        sum += ConfigWrapperItem::GetItemCost(item.id) * static_cast<float>(item.count);
    return sum;
}

void ResourceMissingMultiple::Init(std::vector<CountObject> items, std::function<void()> action,
                                   std::function<void()> onAppear, std::function<void()> closeAction) {
    onClick = std::move(action);
    onClose = std::move(closeAction);
    // The popup shows one row per item and charges for what it shows: a longer list would make the player
    // pay for items that no row names.
    if (items.size() > elements.size()) {
        // Logged before the cut, while the full count is still known. With 5 items and 3 rows the
        // last two are neither priced nor granted.
        engine::Log::Error("missing-items popup: " + std::to_string(items.size()) + " items for " +
                           std::to_string(elements.size()) + " rows; the rest is left out");
        items.resize(elements.size());
    }
    missingItems = std::move(items);
    hasClick = false;
    engine::WeakRef<ResourceMissingMultiple> self(this);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        ResourceMissingElement* row = elements[i].Get();
        if (row == nullptr) continue;
        // The popup is reused, so rows beyond this list are hidden and the needed ones are
        // switched back on.
        if (i >= missingItems.size()) {
            row->gameObject()->SetActive(false);
            continue;
        }
        row->gameObject()->SetActive(true);
        // The callback holds the popup weakly: a tap after its destruction still completes the
        // hint's tutorial but touches nothing else.
        row->Setup(missingItems[i].id, missingItems[i].count, [self] {
            DataWrapperTutorialDialog::CompletePassiveTutorial(FIND_HINT_TUTORIAL);
            if (auto* popupSelf = self.Get()) {
                if (engine::GameObject* hint = popupSelf->passiveTutObject.Get())
                    engine::Object::Destroy(hint);
                popupSelf->OnClickClose();
            }
        });
    }
    if (auto* label = textGem.Get())
        label->text = std::to_string(static_cast<int>(std::ceil(PriceSum(missingItems))));
    OpenWith(popup.Get());
    if (auto* audio = ManagerContainer::FindManager<AudioManager>()) audio->PlaySfx(appearClip, false, 0);
    if (onAppear) onAppear();
    ShowFindHint();
}

void ResourceMissingMultiple::ShowFindHint() {
    if (DataWrapperTutorialDialog::IsPassiveTutorialCompleted(FIND_HINT_TUTORIAL)) return;
    // A pointer left from an earlier Init is kept rather than doubled.
    if (passiveTutObject.Get() != nullptr || passiveTutTemplate.empty() || elements.empty()) return;
    ResourceMissingElement* first = elements.front().Get();
    engine::GameObject* button = first != nullptr ? first->btnFind.Get() : nullptr;
    if (button == nullptr) return;
    if (engine::GameObject* hint = engine::Engine::Current().Instantiate(passiveTutTemplate, button)) {
        hint->SetName("PassiveTut_" + std::to_string(FIND_HINT_TUTORIAL));
        PassiveTutorialObject::AssignId(hint, FIND_HINT_TUTORIAL);
        hint->transform().localPosition = {};
        hint->transform().SetLocalScale(1);
        passiveTutObject = hint;
    }
}

void ResourceMissingMultiple::OnClickBuy() {
    if (hasClick) return;
    hasClick = true;
    const float sum = PriceSum(missingItems);
    // Gems are whole, so comparing the unrounded sum is enough: 2.4 is refused with 2 gems, and
    // with 3 the charge of 3 fits exactly.
    if (sum > static_cast<float>(DataWrapperItem::Gem())) {
        PlayerPrefController::SetDemandIAP(DEMAND_BUY_ITEM);
        if (auto* hud = UIPlay::Instance()) hud->OnClickAddGem();
        engine::WeakRef<ResourceMissingMultiple> self(this);
        // A refusal leaves the popup open; the buy button wakes after the delay so the player can
        // try again.
        ManagerExtension::DelayInvoke(
            this,
            [self] {
                if (auto* popupSelf = self.Get()) popupSelf->hasClick = false;
            },
            RETRY_DELAY);
        return;
    }
    DataWrapperItem::SetGem(DataWrapperItem::Gem() - static_cast<int>(std::ceil(sum)));
    for (const CountObject& item : missingItems) {
        GameUtils::LogCurrencySpend(DataWrapperItem::GEM, "buy_item_" + item.id,
                                    static_cast<int>(std::ceil(ConfigWrapperItem::GetItemCost(item.id) *
                                                               static_cast<float>(item.count))));
        AddBoughtItem(item.id, item.count);
    }
    // Runs after the grants, so the resumed action finds the items held, and before the save, so
    // that one save covers both.
    if (onClick) onClick();
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
    // A purchase skips onClose; only OnClickClose runs it.
    CloseFrame();
}

void ResourceMissingMultiple::OnClickClose() {
    CloseFrame();
    if (onClose) onClose();
}

void ResourceMissingMultiple::CloseFrame() {
    CloseWith(popup.Get());
}

} // namespace game
