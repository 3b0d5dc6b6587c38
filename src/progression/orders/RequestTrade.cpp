// An order card.
#include "progression/orders/RequestTrade.h"

#include "core/audio/AudioManager.h"
#include "core/bundles/SpriteController.h"
#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "core/text/GameUtils.h"
#include "core/utils/Utils.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/progress/DataWrapperOrder.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/accessors/progress/DataWrapperTutorialDialog.h"
#include "data/records/saved/AchievementState.h"
#include "data/records/saved/AchievementType.h"
#include "data/records/saved/OrderSourceState.h"
#include "data/records/saved/OrderState.h"
#include "data/save/DataController.h"
#include "data/save/PlayerPrefController.h"
#include "data/tables/ConfigWrapperItem.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "liveops/ads/AdsController.h"
#include "platform/FirebaseServiceController.h"
#include "platform/VornController.h"
#include "ui/framework/Seam.h"
#include "ui/framework/seams/IShortfallPaths.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace game {

namespace {

// Runs one order card: Init chooses between a locked look with a countdown and the available look,
// and the click handlers deliver, buy, swap or unlock the order. The order is looked up by source
// id and slot whenever it is needed, but its item and quantity are copies taken in Init, so a card
// must be set up again once the list changes. Delivering and buying complete the order, reorder
// the list and then send messages, on which an open trade boat panel sets up its cards anew.
void SetActive(const engine::WeakRef<engine::GameObject>& object, bool active) {
    if (engine::GameObject* go = object.Get()) go->SetActive(active);
}

template <class T> void SetActive(const engine::WeakRef<T>& component, bool active) {
    if (T* c = component.Get()) c->gameObject()->SetActive(active);
}

void Send(const Message& message) {
    if (auto* bus = ManagerContainer::FindManager<MessageManager>()) bus->SendMessage(message);
}

void CountAchievement(AchievementType type, const std::string& id) {
    if (AchievementState* counter = DataWrapperQuest::GetAchievement(type, id)) ++counter->count;
}

void MarkSave() {
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
}

} // namespace

std::string RequestTrade::RefreshLabel(int seconds) {
    return GameUtils::GetTranslateText("Refresh later") + "\n<color=#00B600>" +
           Utils::FormatTimeSecond(seconds) + "</color>";
}

// Rounds up, so a cost of 0.25 with 5 missing gives 1.25 and charges 2. A cost of 0 still charges
// 1.
int RequestTrade::GemPrice(float itemCost, int missing) {
    const float price = std::ceil(itemCost * static_cast<float>(missing));
    return price <= 0.0f ? 1 : static_cast<int>(price);
}

OrderState* RequestTrade::orderState() const {
    return DataWrapperOrder::GetOrder(orderSourceId, requestIndex);
}

// Reads the button state that CheckReserves left behind, so the answer is as old as the last check
// and not a fresh count of the storage.
bool RequestTrade::CanGive() const {
    const engine::GameObject* give = btnGive.Get();
    return give != nullptr && give->activeSelf();
}

void RequestTrade::Init(const OrderState& order, const std::string& sourceId) {
    orderSourceId = sourceId;
    // A mismatch is only logged. The card shows the order passed in, while the click handlers act
    // on the one found at requestIndex.
    if (order.index != requestIndex)
        engine::Log::Warning("order card " + std::to_string(requestIndex) + ": shows the order at index " +
                             std::to_string(order.index));
    idItem_ = order.requirement.id;
    quantity_ = order.requirement.count;
    gameObject()->SetActive(true);
    // The old countdown goes first: left running it would write its own time into the label and
    // call Init again at its end.
    StopCoroutine(countdownRoutine);
    countdownRoutine = {};
    // A stamp of 1000 read at 1600 leaves 1000 + 1800 - 1600 = 1200 seconds of lock. A cleared
    // stamp of 0 comes out far below 1, which means available.
    timeRemaining = order.timeStampRefresh + REFRESH_SECONDS - TimeManager::UnixTimeNow();
    if (timeRemaining < 1) {
        if (OrderState* live = orderState()) live->timeStampRefresh = 0;
        ShowAvailable();
        return;
    }
    if (engine::Text* text = textTimeRefresh.Get()) {
        text->gameObject()->SetActive(true);
        text->text = RefreshLabel(timeRemaining);
    }
    SetActive(activePanel, false);
    SetActive(refreshPanel, true);
    countdownRoutine = StartCoroutine(LockCountdown(timeRemaining));
}

void RequestTrade::ShowAvailable() {
    // Swapping is offered once the first-batch preference reads exactly "false"; any other text,
    // an empty one included, hides the button.
    SetActive(btnRefresh, PlayerPrefController::IsFirstOrderSources() == "false");
    SetActive(textQuantity, true);
    SetActive(textTimeRefresh, false);
    if (icon.Get() != nullptr)
        if (auto* sprites = ManagerContainer::FindManager<SpriteController>()) {
            // Every icon request gets a new number, and a sprite arriving for an older number is
            // dropped. Otherwise a slow load for the previous item could cover the icon of the
            // present one.
            const std::uint64_t request = ++iconRequest_;
            engine::WeakRef<RequestTrade> self(this);
            sprites->GetIconSprite(
                idItem_,
                [self, request](engine::SpritePtr sprite) {
                    RequestTrade* card = self.Get();
                    if (card == nullptr || card->iconRequest_ != request) return;
                    if (engine::Image* image = card->icon.Get()) {
                        // A failed load leaves the image's earlier sprite in place, and the image
                        // is still switched on.
                        if (sprite) image->sprite = std::move(sprite);
                        image->gameObject()->SetActive(true);
                    }
                },
                this);
        }
    SetActive(activePanel, true);
    SetActive(refreshPanel, false);
    CheckReserves();
}

// The countdown has to stop along with the card, because at its end it calls Init, which would
// make the hidden card visible again.
void RequestTrade::Hide() {
    StopCoroutine(countdownRoutine);
    countdownRoutine = {};
    gameObject()->SetActive(false);
}

// Turns on one of the two buttons and turns off the other. Holding 3 of 5 shows "3/5" with the 3
// in red and a gem price for the 2 missing; holding 5 or more shows the give button.
void RequestTrade::CheckReserves() {
    const int need = quantity_;
    const int held = DataWrapperItem::GetItem(idItem_);
    engine::Text* quantity = textQuantity.Get();
    if (held >= need) {
        if (quantity != nullptr) quantity->text = std::to_string(held) + "/" + std::to_string(need);
        SetActive(btnGive, true);
        SetActive(btnGem, false);
        return;
    }
    if (quantity != nullptr)
        quantity->text = "<color=#E2340B>" + std::to_string(held) + "</color><color=#72384B>/" +
                         std::to_string(need) + "</color>";
    SetActive(btnGive, false);
    SetActive(btnGem, true);
    if (engine::Text* gem = textGem.Get())
        gem->text = std::to_string(GemPrice(ConfigWrapperItem::GetItemCost(idItem_), need - held));
}

// Reads the price back from the label, so stock that changed since the last check does not alter
// what the player pays. Digits are taken up to the first other character, "12" giving 1 and then
// 12, and an empty label counts as 1. With no label at all the whole quantity is priced.
int RequestTrade::ShownPrice() const {
    const engine::Text* gem = textGem.Get();
    if (gem == nullptr) return GemPrice(ConfigWrapperItem::GetItemCost(idItem_), quantity_);
    int price = 0;
    for (char c : std::string(gem->text)) {
        if (c < '0' || c > '9') break;
        price = price * 10 + (c - '0');
    }
    return std::max(price, 1);
}

void RequestTrade::View() {
    const engine::Text* lock = textTimeRefresh.Get();
    // The lock label being switched on is what marks the card as locked, and a locked card passes
    // no tap on.
    if (lock != nullptr && lock->gameObject()->activeSelf()) return;
    if (onClick) onClick(this);
}

// Refills a slot after its order was delivered. With a waiting order at position 5 and slot 1
// delivered, the two trade places, so the delivered one lands at 5 and the other cards keep their
// orders.
void RequestTrade::MoveNewIncompleteOrderToIndex(const std::string& sourceId, int index) {
    OrderSourceState* source = DataWrapperOrder::GetOrderSource(sourceId);
    if (source == nullptr) return;
    std::vector<OrderState>& orders = source->orders;
    const auto waiting = std::find_if(orders.begin(), orders.end(),
                                      [](const OrderState& o) { return !o.isCompleted && o.index > 3; });
    if (waiting != orders.end()) {
        if (index >= 0 && static_cast<std::size_t>(index) < orders.size())
            std::swap(orders[static_cast<std::size_t>(index)], *waiting);
    } else {
        const auto at = std::find_if(orders.begin(), orders.end(),
                                     [index](const OrderState& o) { return o.index == index; });
        // With nothing waiting, the order leaves its slot and those behind it move up: A B C D
        // with index 1 becomes A C D B.
        if (at != orders.end()) std::rotate(at, at + 1, orders.end());
    }
    // The panel picks orders by list position and the card compares the stored index with its
    // slot, so both must agree after every move.
    for (std::size_t i = 0; i < orders.size(); ++i)
        orders[i].index = static_cast<int>(i);
}

void RequestTrade::OnClickGive() {
    const int need = quantity_;
    const std::string item = idItem_;
    // The stock is counted again here, since the button may still show an earlier count. Returning
    // at this point leaves everything unchanged.
    if (orderState() == nullptr || DataWrapperItem::GetItem(item) < need) return;
    // Completing must come before the move: afterwards this slot can hold a different order, and
    // that one would be marked as delivered.
    DataWrapperOrder::CompleteOrder(orderSourceId, requestIndex);
    MoveNewIncompleteOrderToIndex(orderSourceId, requestIndex);
    DataWrapperItem::RemoveItem(item, need);
    DataWrapperTutorialDialog::CompletePassiveTutorial(PASSIVE_TUTORIAL);
    CountAchievement(AchievementType::StartCrafting, orderSourceId);
    const std::string source = orderSourceId;
    Send(Message::Of<ZelMessageType::OnDataChange>());
    // The panel answers this by counting completed orders for its reward boxes, so the order must
    // already be marked complete when it is sent.
    Send(Message::Of<ZelMessageType::OnCompleteTradeOrder>({source}));
    Send(Message::Of<ZelMessageType::OnStartCrafting>({source, 1}));
    MarkSave();
}

void RequestTrade::OnClickUseGem() {
    const int price = ShownPrice();
    // Too few gems ends the purchase before anything is changed, and the player is led to the
    // add-gem path instead.
    if (DataWrapperItem::Gem() < price) {
        PlayerPrefController::SetDemandIAP("buy_item");
        if (IShortfallPaths* hud = Seam<IShortfallPaths>::Instance()) hud->OnClickAddGem();
        return;
    }
    // Checked ahead of the first write, so an order that is gone costs no gems.
    if (orderState() == nullptr) return;
    const int need = quantity_;
    const std::string item = idItem_;
    const std::string source = orderSourceId;
    GameUtils::LogCurrencySpend(DataWrapperItem::GEM, "trade_boat_" + item, price);
    DataWrapperItem::SetGem(DataWrapperItem::Gem() - price);
    DataWrapperOrder::CompleteOrder(source, requestIndex);
    DataWrapperTutorialDialog::CompletePassiveTutorial(PASSIVE_TUTORIAL);
    MoveNewIncompleteOrderToIndex(source, requestIndex);
    // Only the held part is taken: the gems paid for the rest, and taking more than is held would leave
    // the storage's count of what it holds below what is in it.
    const int held = std::min(DataWrapperItem::GetItem(item), need);
    // For an order of 5 with 2 held, the 2 are removed and the gems stand for the other 3. With
    // none held there is nothing to remove.
    if (held > 0) DataWrapperItem::RemoveItem(item, held);
    CountAchievement(AchievementType::StartCrafting, source);
    // A purchase also raises the counters of the item itself, which a plain delivery does not.
    CountAchievement(AchievementType::StartCrafting, item);
    CountAchievement(AchievementType::ReceiveItem, item);
    // The bought items count as made for quests on the item, before the delivery is announced.
    Send(Message::Of<ZelMessageType::OnStartCrafting>({item, need}));
    Send(Message::Of<ZelMessageType::OnDataChange>());
    Send(Message::Of<ZelMessageType::OnCompleteTradeOrder>({source}));
    Send(Message::Of<ZelMessageType::OnStartCrafting>({source, 1}));
    MarkSave();
    if (useGemClip)
        if (auto* audio = ManagerContainer::FindManager<AudioManager>()) audio->PlaySfx(useGemClip);
}

void RequestTrade::OnClickRefresh() {
    if (orderState() == nullptr) return;
    DataWrapperOrder::ResetOrder(orderSourceId, requestIndex);
    // These still show the old item. They are cleared before Init because its locked path leaves
    // them alone; the available path turns them on again as needed.
    SetActive(btnGive, false);
    SetActive(btnGem, false);
    SetActive(icon, false);
    SetActive(textQuantity, false);
    // The order is looked up again after the reset instead of reusing a pointer taken before it.
    if (const OrderState* order = orderState()) Init(*order, orderSourceId);
    Send(Message::Of<ZelMessageType::OnDataChange>());
    MarkSave();
}

void RequestTrade::OnClickWatchAds() {
    FirebaseServiceController::LogAdsClick(ADS_NAME);
    AdsController* ads = AdsController::Instance();
    if (ads == nullptr) return;
    // The ad can end after the card is gone, so the callback holds a weak reference and checks it.
    engine::WeakRef<RequestTrade> self(this);
    ads->ShowVideoReward(
        [self] {
            if (RequestTrade* card = self.Get()) card->OnEarnReward();
        },
        [] {}, Lifetime());
}

void RequestTrade::OnEarnReward() {
    FirebaseServiceController::LogAdsView(ADS_NAME);
    if (VornController* vorn = VornController::Instance()) vorn->LogAdViewed(ADS_NAME);
    if (AdsController* ads = AdsController::Instance()) ads->OnWatchAdsCompleted(ADS_NAME);
    // With the stamp at 0, a later Init finds no lock time left and keeps the order available.
    if (OrderState* order = orderState()) order->timeStampRefresh = 0;
    ShowAvailable();
    // A countdown left running would go on to its end, then set the card up again and announce a
    // data change that is no longer due.
    StopCoroutine(countdownRoutine);
    countdownRoutine = {};
    // The unlock is marked for saving at once: left to the next change, a restart would lock the order
    // again.
    MarkSave();
}

// Init has already shown the full time, so the count drops before the first wait: from 3 the label
// goes 2, 1, 0, one second apart.
engine::Routine RequestTrade::LockCountdown(int seconds) {
    while (seconds > 0) {
        --seconds;
        if (engine::Text* text = textTimeRefresh.Get()) text->text = RefreshLabel(seconds);
        co_await engine::WaitSecondsRealtime{1};
    }
    // One further second puts the clock past the end of the lock, so Init takes the available path
    // and does not start another short countdown.
    co_await engine::WaitSecondsRealtime{1};
    // The handle is cleared first because Init stops whatever it holds, which would be this very
    // routine.
    countdownRoutine = {};
    if (const OrderState* order = orderState()) Init(*order, orderSourceId);
    Send(Message::Of<ZelMessageType::OnDataChange>());
}

} // namespace game
