// The trade boat panel.
#include "progression/orders/TradeBoatUI.h"

#include "core/audio/AudioManager.h"
#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/Message.h"
#include "core/container/MessageManager.h"
#include "core/pool/UISkeletonAnimationController.h"
#include "core/utils/Utils.h"
#include "data/accessors/progress/DataWrapperOrder.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/accessors/progress/DataWrapperTutorialDialog.h"
#include "data/records/saved/AchievementState.h"
#include "data/records/saved/AchievementType.h"
#include "data/records/saved/OrderSourceState.h"
#include "data/records/sheets/OrderRewardData.h"
#include "data/save/DataController.h"
#include "data/save/PlayerPrefController.h"
#include "data/tables/ConfigWrapperOrder.h"
#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "platform/FirebaseServiceController.h"
#include "progression/orders/PopupInfo.h"
#include "progression/orders/RequestTrade.h"
#include "progression/rewards/PopupGift.h"
#include "progression/rewards/PopupGiftInfo.h"
#include "progression/tutorial/PassiveTutorialObject.h"

#include <algorithm>

namespace game {

namespace {

// Drives the trade boat panel through its order cycle: Show draws a batch if there is none or the
// old one has run out, then opens either the page of order cards or the completed page. While the
// panel is open, deliveries reach Handle as messages; it pays a gift box at 4, 6, 8 and 10
// completed orders and rebuilds the page. Both pages share one countdown, which draws the next
// batch when the cycle ends. OnDisable drops the countdown and the subscription, and Show has to
// run to bring them back.
void SetActive(const engine::WeakRef<engine::GameObject>& object, bool active) {
    if (engine::GameObject* go = object.Get()) go->SetActive(active);
}

void Play(const engine::AudioClipPtr& clip) {
    if (!clip) return;
    if (auto* audio = ManagerContainer::FindManager<AudioManager>()) audio->PlaySfx(clip);
}

void MarkSave() {
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
}

} // namespace

void TradeBoatUI::ShowStatic() {
    if (TradeBoatUI* boat = Instance()) boat->Show();
}

OrderSourceState* TradeBoatUI::orderSourceState() const {
    return DataWrapperOrder::GetOrderSource(sourceId);
}

int TradeBoatUI::CompletedCount() const {
    const OrderSourceState* state = orderSourceState();
    return state != nullptr ? state->CompleteCount() : 0;
}

// A missing or empty batch is not done, so the panel opens on the active page. Ten orders need all
// 10 completed, and a batch of 7 needs 7.
bool TradeBoatUI::AllDone() const {
    const OrderSourceState* state = orderSourceState();
    if (state == nullptr || state->orders.empty()) return false;
    // A batch smaller than ten (a short first fill) is done when all of it is.
    return state->CompleteCount() >= std::min<int>(BATCH_SIZE, static_cast<int>(state->orders.size()));
}

// Falls below zero once the cycle is over and is 0 without a record. In both cases the countdown
// skips its loop and draws a batch at once.
int32_t TradeBoatUI::SecondsLeft() const {
    const OrderSourceState* state = orderSourceState();
    return state != nullptr ? state->initTimeStamp + CYCLE_SECONDS - TimeManager::UnixTimeNow() : 0;
}

void TradeBoatUI::Show() {
    // Cleared here so that a panel reopened during its closing can be closed again.
    closing_ = false;
    gameObject()->SetActive(true);
    if (const OrderSourceState* state = orderSourceState()) {
        // The batch is renewed before AllDone is asked, or an expired but finished batch would
        // open the completed page. At exactly the cycle's length the old batch stays, and the
        // countdown, starting from 0, replaces it.
        if (TimeManager::UnixTimeNow() - state->initTimeStamp > CYCLE_SECONDS)
            DataWrapperOrder::RenewOrderSource(sourceId, {4, 3, 2, 1});
    } else if (PlayerPrefController::IsFirstOrderSources() == "true") {
        // The first batch has its own draw, used when no record exists and the preference still
        // says "true".
        DataWrapperOrder::RenewOrderSourceFirstTime(sourceId);
    } else {
        DataWrapperOrder::RenewOrderSource(sourceId, {4, 3, 2, 1});
    }
    if (engine::GameObject* frame = popup.Get()) frame->transform().SetLocalScale(0);
    if (PopupGiftInfo* preview = popupGiftInfo.Get()) preview->gameObject()->SetActive(false);
    // A box still unclaimed from the last opening is granted as its popup goes.
    if (PopupGift* gift = popupGift.Get()) gift->gameObject()->SetActive(false);
    SetActive(panelComplete, false);
    SetActive(panelActive, true);
    if (AllDone())
        InitCompletedPanel();
    else
        InitActivePanel();
    Subscribe();
    MarkSave();
    OpenWith(popup.Get());
    Play(appearClip);
    CheckImageGiftActive();
}

void TradeBoatUI::Close() {
    // A second tap during the closing is ignored, so the sound and the animation do not start
    // twice.
    if (closing_ || !gameObject()->activeSelf()) return;
    closing_ = true;
    Play(disappearClip);
    CloseWith(popup.Get(), {}, CLOSE_SECONDS);
}

void TradeBoatUI::OnDisable() {
    Unsubscribe();
    StopCoroutine(countDown_);
    countDown_ = {};
    closing_ = false;
}

void TradeBoatUI::Subscribe() {
    // Show can run again while the panel is open, and a second subscription could have one
    // delivery handled twice. Without a message manager the flag stays false, so the next Show
    // tries again.
    if (subscribed_) return;
    if (auto* bus = ManagerContainer::FindManager<MessageManager>()) {
        bus->AddSubscriber(ZelMessageType::OnCompleteTradeOrder, this);
        bus->AddSubscriber(ZelMessageType::OnDataChange, this);
        subscribed_ = true;
    }
}

void TradeBoatUI::Unsubscribe() {
    if (!subscribed_) return;
    // The panel can be disabled while the engine shuts down, so the message manager is looked up
    // only while an engine exists. The flag is cleared either way.
    if (engine::Engine::HasCurrent())
        if (auto* bus = ManagerContainer::FindManager<MessageManager>()) {
            bus->RemoveSubscriber(ZelMessageType::OnCompleteTradeOrder, this);
            bus->RemoveSubscriber(ZelMessageType::OnDataChange, this);
        }
    subscribed_ = false;
}

void TradeBoatUI::InitActivePanel() {
    const int done = CompletedCount();
    // The marks fill from the left by count, whichever orders were delivered: 3 completed light
    // the first three.
    for (std::size_t i = 0; i < requestCountImages.size(); ++i)
        if (engine::Image* mark = requestCountImages[i].Get())
            mark->sprite = static_cast<int>(i) < done ? requestCountDone : requestCountNotDone;
    OrderSourceState* state = orderSourceState();
    for (std::size_t k = 0; k < requestTrades.size(); ++k) {
        RequestTrade* card = requestTrades[k].Get();
        if (card == nullptr) continue;
        // Cards go by list position. Delivered orders are moved behind the open ones, so with
        // three of ten left the fourth position holds a completed order and its card is hidden.
        if (state == nullptr || k >= state->orders.size() || state->orders[k].isCompleted) {
            card->Hide();
            continue;
        }
        card->Init(state->orders[k], sourceId);
        // The card keeps this callback, so it holds the popup weakly and a tap does nothing once
        // the popup is gone.
        engine::WeakRef<PopupInfo> info = popupInfo;
        card->SubscribeOnClickAction([info](RequestTrade* tapped) {
            if (PopupInfo* popupItem = info.Get()) popupItem->Init(tapped);
        });
    }
    if (engine::Text* text = textTimeReset.Get()) text->text = Utils::FormatTimeSecond(SecondsLeft());
    StartCountDown(textTimeReset);
    SetActive(panelComplete, false);
    SetActive(panelActive, true);
    // Comes after the cards are set up, because the hint looks for one whose give button is on.
    CheckSpawnPassiveTutorial();
}

void TradeBoatUI::InitCompletedPanel() {
    SetActive(panelActive, false);
    SetActive(panelComplete, true);
    if (engine::Text* text = textTimeResetComplete.Get()) text->text = Utils::FormatTimeSecond(SecondsLeft());
    StartCountDown(textTimeResetComplete);
}

void TradeBoatUI::StartCountDown(engine::WeakRef<engine::Text> text) {
    // One countdown for the panel: two would each draw a batch when the cycle ends.
    StopCoroutine(countDown_);
    countDown_ = StartCoroutine(CountDown(std::move(text), SecondsLeft()));
}

engine::Routine TradeBoatUI::CountDown(engine::WeakRef<engine::Text> text, int32_t left) {
    // The page has already shown the full time, so the number drops before the first wait.
    while (left > 0) {
        --left;
        if (engine::Text* label = text.Get()) label->text = Utils::FormatTimeSecond(left);
        co_await engine::WaitSecondsRealtime{1};
    }
    // The routine ends here; the active page starts the next one.
    countDown_ = {};
    DataWrapperOrder::RenewOrderSource(sourceId, {4, 3, 2, 1});
    MarkSave();
    // This starts a new countdown and stops the one in countDown_. The handle was emptied above so
    // that this routine is not stopped before its last step. The active page is right even if the
    // completed one was showing, since the batch is new.
    InitActivePanel();
    CheckImageGiftActive();
}

void TradeBoatUI::CheckImageGiftActive() {
    // Kept as a double because the halves matter: at 3 completed, (3 - 4) / 2 is -0.5, below 0, so
    // box 0 stays visible. Whole-number division would give 0 and hide it one delivery early. At 4
    // the result is 0 and box 0 goes; at 5 it is 0.5 and box 1 remains.
    const double count = CompletedCount();
    // A wrong number of boxes is logged, and those present are still updated.
    if (imageRewardBoxes.size() != REWARD_BOXES)
        engine::Log::Error("trade boat: the panel has " + std::to_string(imageRewardBoxes.size()) +
                           " reward boxes for " + std::to_string(REWARD_BOXES));
    for (std::size_t i = 0; i < imageRewardBoxes.size(); ++i)
        SetActive(imageRewardBoxes[i], (count - 4.0) / 2.0 < static_cast<double>(i));
}

void TradeBoatUI::Handle(const Message& message) {
    // A data change rechecks the hint and leaves the cards alone; a delivery rebuilds them through
    // its own message, which the cards send after this one.
    if (message.type == ZelMessageType::OnDataChange) {
        CheckSpawnPassiveTutorial();
        return;
    }
    if (message.type != ZelMessageType::OnCompleteTradeOrder) return;
    // Only deliveries to the source shown.
    if (message.Payload<ZelMessageType::OnCompleteTradeOrder>().id != sourceId) return;
    // The card marks the order complete before sending, so the count already includes this
    // delivery.
    Reward(CompletedCount());
    if (AllDone())
        InitCompletedPanel();
    else
        InitActivePanel();
    if (UISkeletonAnimationController* trader = skeletonChar.Get()) {
        trader->PlayAnimationDuplicate("idle2", false);
        trader->AddAnimation("idle", true, 0);
    }
}

void TradeBoatUI::Reward(int count) {
    // Boxes are paid on exact counts. With one message per delivery, 5 pays nothing and does not
    // pay the box of 4 again.
    if (count != 4 && count != 6 && count != 8 && count != 10) return;
    const OrderRewardData* row =
        ConfigWrapperOrder::GetOrderRewardData(ConfigWrapperOrder::GetOrderRewardId(sourceId, count));
    // Without a reward row nothing is paid, played, logged or saved.
    if (row == nullptr) return;
    Play(rewardClip);
    // Counts 4, 6, 8 and 10 become boxes 0, 1, 2 and 3, the same numbering CheckImageGiftActive
    // uses.
    const int box = (count - 4) / 2;
    const std::string source = "trade_boat_box_" + std::to_string(box);
    if (PopupGift* gift = popupGift.Get())
        gift->Init(row->rewards, box, source, "Ingame");
    else
        engine::Log::Error("trade boat: no reward popup for " + row->id);
    FirebaseServiceController::LogTradeBoat(source);
    CheckImageGiftActive();
    const std::string item = "order_" + std::to_string(count);
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->SendMessage(Message::Of<ZelMessageType::OnReceiveItem>({item, 1, false}));
    if (AchievementState* counter = DataWrapperQuest::GetAchievement(AchievementType::ReceiveItem, item))
        ++counter->count;
    MarkSave();
}

// Runs on every data change and page setup, so it must be harmless to repeat: it removes the hint
// once the tutorial is completed, and otherwise adds one if none exists.
void TradeBoatUI::CheckSpawnPassiveTutorial() {
    if (DataWrapperTutorialDialog::IsPassiveTutorialCompleted(PASSIVE_TUTORIAL)) {
        // Delivered once: the hint has done its work.
        if (engine::GameObject* hint = passiveTutObject.Get()) engine::Object::Destroy(hint);
        passiveTutObject = {};
        return;
    }
    if (passiveTutObject.Get() != nullptr || passiveTutTemplate.empty()) return;
    for (const auto& entry : requestTrades) {
        const RequestTrade* card = entry.Get();
        // The hint goes to the first visible card that can be delivered; with none, a later data
        // change tries again.
        if (card == nullptr || !card->gameObject()->activeSelf() || !card->CanGive()) continue;
        engine::GameObject* hint =
            engine::Engine::Current().Instantiate(passiveTutTemplate, card->btnGive.Get());
        if (hint == nullptr) return;
        hint->SetName("PassiveTut_" + std::to_string(PASSIVE_TUTORIAL));
        PassiveTutorialObject::AssignId(hint, PASSIVE_TUTORIAL);
        // Placed under the give button with no offset and at full scale, the hint sits on the
        // button and is hidden with it.
        hint->transform().localPosition = {};
        hint->transform().SetLocalScale(1);
        // Remembering the hint is what stops the next data change from adding a second one.
        passiveTutObject = hint;
        return;
    }
}

// Fills the preview with the box's contents, while the overload taking a button moves it to the
// tapped box. An unknown reward id leaves the preview as it was.
void TradeBoatUI::OnClickGiftBox(const std::string& rewardId) {
    const OrderRewardData* row = ConfigWrapperOrder::GetOrderRewardData(rewardId);
    PopupGiftInfo* preview = popupGiftInfo.Get();
    if (row == nullptr || preview == nullptr) return;
    preview->Init(row->rewards);
}

void TradeBoatUI::OnClickGiftBox(engine::GameObject* button) {
    PopupGiftInfo* preview = popupGiftInfo.Get();
    if (button == nullptr || preview == nullptr) return;
    preview->transform().SetPosition(button->transform().position());
}

} // namespace game
