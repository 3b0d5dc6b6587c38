// An order source on the map.
#include "progression/orders/OrderSourceObject.h"

#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/Message.h"
#include "core/container/MessageManager.h"
#include "core/utils/Utils.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/progress/DataWrapperOrder.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/saved/OrderSourceState.h"
#include "data/save/PlayerPrefController.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Text.h"
#include "progression/orders/TradeBoatWaitUI.h"
#include "world/map/MapManager.h"

#include <algorithm>

namespace game {

namespace {

MessageManager* Bus() {
    return ManagerContainer::FindManager<MessageManager>();
}

void SetActive(const engine::WeakRef<engine::GameObject>& object, bool active) {
    if (engine::GameObject* go = object.Get()) go->SetActive(active);
}

} // namespace

// Looked up by id at each call and not stored, so a renewed batch is seen at once. The result can
// be null, and the callers here test for it.
OrderSourceState* OrderSourceObject::orderSourceState() const {
    return DataWrapperOrder::GetOrderSource(id);
}

bool OrderSourceObject::CanUnlock() const {
    // Both conditions must hold; a source without a quest id needs the level alone.
    return DataWrapperInfo::Level() >= unlockLevel &&
           (unlockQuestId.empty() || DataWrapperQuest::IsQuestCompleted(unlockQuestId));
}

bool OrderSourceObject::HasComplete() const {
    // Done means every order delivered and the cycle still running. Once the cycle has run out
    // this is false again, even if no order in the batch has changed.
    const OrderSourceState* state = orderSourceState();
    // An empty batch is not a done one: it has nothing to deliver and nothing to wait for.
    return state != nullptr && !state->orders.empty() &&
           TimeManager::UnixTimeNow() < state->initTimeStamp + CYCLE_SECONDS &&
           state->CompleteCount() == static_cast<int>(state->orders.size());
}

// The flag belongs to one message type and keeps the source from subscribing twice. It is set only
// when the bus was there, so a failed attempt can be repeated.
void OrderSourceObject::Subscribe(ZelMessageType type, bool& subscribed) {
    if (subscribed) return;
    if (MessageManager* bus = Bus()) {
        bus->AddSubscriber(type, this);
        subscribed = true;
    }
}

void OrderSourceObject::Unsubscribe(ZelMessageType type, bool& subscribed) {
    if (!subscribed) return;
    if (MessageManager* bus = Bus()) bus->RemoveSubscriber(type, this);
    // Cleared even when the bus is already gone, so repeated calls do nothing.
    subscribed = false;
}

void OrderSourceObject::Start() {
    // An unlocked source gets its batch, its two working messages and its look here. A locked one
    // stays hidden and waits for the messages that could unlock it.
    if (CanUnlock()) {
        const OrderSourceState* state = orderSourceState();
        // A batch is drawn only when there is none or it is empty; one already under way is kept
        // across map starts.
        if (state == nullptr || state->orders.empty()) {
            if (PlayerPrefController::IsFirstOrderSources() == "true")
                DataWrapperOrder::RenewOrderSourceFirstTime(id);
            else
                DataWrapperOrder::RenewOrderSource(id, {4, 3, 2, 1});
        }
        Subscribe(ZelMessageType::OnDataChange, onDataChange_);
        Subscribe(ZelMessageType::OnCompleteTradeOrder, onCompleteTradeOrder_);
        CheckTickIcon();
        // Asked once, so that the countdown and both looks follow the same answer.
        const bool done = HasComplete();
        if (done) StartCountDown();
        SetActive(sourceObject, !done);
        SetActive(sourceInactiveObject, done);
        return;
    }
    // Either message can bring the last missing condition, so both are heard and Handle tests the
    // full rule each time.
    Subscribe(ZelMessageType::OnLevelUp, onLevelUp_);
    Subscribe(ZelMessageType::OnCompleteQuest, onCompleteQuest_);
    if (MapManager* map = MapManager::Instance()) {
        engine::WeakRef<OrderSourceObject> self(this);
        map->SubscribeOnDestroy([self] {
            OrderSourceObject* source = self.Get();
            if (source == nullptr) return;
            // By the time the map goes, Handle may have exchanged the first pair of messages for
            // the second, so all four are released. The flags turn those not held into no-ops, and
            // also the later round in OnDestroy.
            source->Unsubscribe(ZelMessageType::OnLevelUp, source->onLevelUp_);
            source->Unsubscribe(ZelMessageType::OnCompleteQuest, source->onCompleteQuest_);
            source->Unsubscribe(ZelMessageType::OnCompleteTradeOrder, source->onCompleteTradeOrder_);
            source->Unsubscribe(ZelMessageType::OnDataChange, source->onDataChange_);
        });
    }
    SetActive(sourceObject, false);
    SetActive(sourceInactiveObject, false);
}

void OrderSourceObject::OnDestroy() {
    // When the engine itself is already gone there is no bus to look up, so nothing is released.
    if (!engine::Engine::HasCurrent()) return;
    Unsubscribe(ZelMessageType::OnDataChange, onDataChange_);
    Unsubscribe(ZelMessageType::OnCompleteTradeOrder, onCompleteTradeOrder_);
    Unsubscribe(ZelMessageType::OnLevelUp, onLevelUp_);
    Unsubscribe(ZelMessageType::OnCompleteQuest, onCompleteQuest_);
}

void OrderSourceObject::CheckTickIcon() {
    // Switched off first, so every path that finds no deliverable order leaves it off.
    SetActive(tickIcon, false);
    const OrderSourceState* state = orderSourceState();
    if (state == nullptr) return;
    // Only the first orders of the batch are on offer; a smaller batch sets the limit itself.
    const std::size_t offered = std::min<std::size_t>(OFFERED_ORDERS, state->orders.size());
    for (std::size_t i = 0; i < offered; ++i) {
        const OrderState& order = state->orders[i];
        if (order.isCompleted) continue;
        // Each order is measured alone against the whole stock: 10 needed and 10 owned lights the
        // tick, 9 does not. An order still refreshing does not count, and one match is enough.
        if (DataWrapperItem::GetItem(order.requirement.id) >= order.requirement.count &&
            !order.IsRefreshing()) {
            SetActive(tickIcon, true);
            return;
        }
    }
}

void OrderSourceObject::Handle(const Message& message) {
    switch (message.type) {
    case ZelMessageType::OnDataChange:
        CheckTickIcon();
        break;
    case ZelMessageType::OnLevelUp:
    case ZelMessageType::OnCompleteQuest:
        // Still locked: the subscriptions stay, and the next level or quest asks again.
        if (!CanUnlock()) break;
        // No batch is drawn here: the next start of the map draws it.
        if (PlayerPrefController::SkipTutorial() && !HasComplete()) SetActive(sourceObject, true);
        // The unlocking messages have done their work. From here the source listens to the same
        // pair that Start gives an unlocked one.
        Unsubscribe(ZelMessageType::OnLevelUp, onLevelUp_);
        Unsubscribe(ZelMessageType::OnCompleteQuest, onCompleteQuest_);
        Subscribe(ZelMessageType::OnDataChange, onDataChange_);
        Subscribe(ZelMessageType::OnCompleteTradeOrder, onCompleteTradeOrder_);
        break;
    case ZelMessageType::OnCompleteTradeOrder:
        CheckTickIcon();
        // The delivery that completes the batch swaps the looks and starts the wait for the
        // cycle's end.
        if (HasComplete()) {
            SetActive(sourceObject, false);
            SetActive(sourceInactiveObject, true);
            StartCountDown();
        }
        break;
    default:
        break;
    }
}

void OrderSourceObject::StartCountDown() {
    // One countdown at a time: each reads the same cycle end, so a second would only repeat the first.
    StopCoroutine(countDown_);
    countDown_ = StartCoroutine(CountDown());
}

engine::Routine OrderSourceObject::CountDown() {
    // The remaining time is worked out anew from the stored start: 100 seconds into the cycle it
    // is CYCLE_SECONDS minus 100. A missing state gives 0 and ends the countdown.
    auto left = [this] {
        const OrderSourceState* state = orderSourceState();
        return state != nullptr ? state->initTimeStamp + CYCLE_SECONDS - TimeManager::UnixTimeNow() : 0;
    };
    // Written before the first wait, so that an old value does not stand there for a second.
    if (engine::Text* text = textCountDown.Get()) text->text = Utils::FormatTimeSecond(std::max(left(), 0));
    while (left() > 0) {
        co_await engine::WaitSecondsRealtime{1};
        // Read again each second: a paid skip renews the batch and so moves the end.
        if (engine::Text* text = textCountDown.Get())
            text->text = Utils::FormatTimeSecond(std::max(left(), 0));
    }
    // Only the look returns here; this routine draws no new batch.
    ShowLooks(true);
    PlayAppear();
}

void OrderSourceObject::ShowLooks(bool present) {
    SetActive(sourceObject, present);
    SetActive(sourceInactiveObject, !present);
}

void OrderSourceObject::PlayAppear() {
    if (engine::Animator* looks = animator.Get()) looks->Play("Appear");
}

void OrderSourceObject::OnClickInactiveSource() {
    TradeBoatWaitUI* wait = TradeBoatWaitUI::Instance();
    if (wait == nullptr) return;
    engine::WeakRef<OrderSourceObject> self(this);
    // The wait window may outlive the source, so its callback holds a weak reference.
    wait->Show([self] {
        if (OrderSourceObject* source = self.Get()) source->OnEndTime();
    });
}

void OrderSourceObject::OnEndTime() {
    // Left running, the countdown would go on to its own end and play the appearance a second
    // time.
    StopCoroutine(countDown_);
    ShowLooks(true);
    PlayAppear();
    StartCoroutine(RecheckTick());
}

// Runs apart from countDown_, so stopping or restarting the countdown does not cancel this check.
engine::Routine OrderSourceObject::RecheckTick() {
    co_await engine::WaitSecondsRealtime{TICK_RECHECK_SECONDS};
    CheckTickIcon();
}

} // namespace game
