// The seven-day login reward's button, days and claims.
#include "liveops/dailyreward/DailyRewardController.h"

#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/Message.h"
#include "core/container/MessageManager.h"
#include "core/text/GameUtils.h"
#include "core/utils/Utils.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/save/DataController.h"
#include "data/save/PlayerPrefController.h"
#include "engine/base/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "liveops/dailyreward/DailyRewardElement.h"
#include "liveops/dailyreward/DailyRewardPanel.h"
#include "platform/FirebaseServiceController.h"
#include "ui/framework/UIHolder.h"

#include <string>

namespace game {

namespace {

using engine::PlayerPrefs;

// Runs a timed login event whose state lives in PlayerPrefs: start stamp, day index, stamp of the
// last counted day, claimed count and a completed flag. Completing the configured quest starts it,
// through Handle or when OnEnable finds the quest already done. The day index rises on a new-day
// event, or in OnEnable when the UTC day has changed. Claims arrive as bus messages that Grant
// pays and saves. HideButton closes the event after the last claim or some time after the
// countdown runs out.
int32_t Now() {
    return TimeManager::UnixTimeNow();
}

// Rounds down for negative stamps too: -1 gives (-1 - 86399) / 86400 = -1, where plain division
// would give 0 and merge it with the first day. 86399 is day 0 and 86400 is day 1.
int64_t UtcDay(int64_t stamp) {
    return stamp >= 0 ? stamp / 86400 : (stamp - 86399) / 86400;
}

void SetShown(const engine::WeakRef<engine::GameObject>& part, bool shown) {
    if (engine::GameObject* go = part.Get()) go->SetActive(shown);
}

void Save() {
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
}

// An event that has not started counts as starting now, so its full window is left and the expiry
// test in OnEnable cannot end it.
int32_t StartOrNow() {
    return PlayerPrefs::HasKey(DailyRewardController::START_PREF)
               ? PlayerPrefs::GetInt(DailyRewardController::START_PREF, 0)
               : Now();
}

} // namespace

// Shifts only stamps strictly between the two constants; a stamp equal to either one, or outside
// them, comes back unchanged.
int32_t DailyRewardController::Rebased(int32_t stamp) {
    return stamp < Utils::TIME_DIFFERENT && stamp > Utils::TIME_DIFFERENT_24 ? stamp + Utils::TIME_DIFFERENT
                                                                             : stamp;
}

bool DailyRewardController::HasUsableData() {
    if (Data.activeTime > 0 && static_cast<int32_t>(Data.config.size()) >= DAYS) return true;
    engine::Log::Error("daily reward: the setting has a window of " + std::to_string(Data.activeTime) +
                       " s and " + std::to_string(Data.config.size()) +
                       " rewards; the event needs a window and 7 rewards, so it stays off");
    return false;
}

bool DailyRewardController::IsRunning() {
    return PlayerPrefs::HasKey(START_PREF) && PlayerPrefs::GetInt(COMPLETE_PREF, 0) != 1;
}

void DailyRewardController::Awake() {
    // An absent setting becomes a default one, which OnEnable puts through the same HasUsableData
    // check as a fetched one.
    Data = FirebaseServiceController::GetDailyRewardConfig().value_or(DailyRewardConfig{});
}

void DailyRewardController::OnEnable() {
    // A broken setting leaves the event as it was: nothing started, nothing ended, nothing claimed.
    if (!HasUsableData()) {
        SetShown(btnDailyReward, false);
        SetShown(iconStatus, false);
        return;
    }
    // The stored start must be rebased before the expiry test below, which compares it with the
    // current clock.
    if (PlayerPrefs::HasKey(START_PREF))
        PlayerPrefs::SetInt(START_PREF, Rebased(PlayerPrefs::GetInt(START_PREF, 0)));
    // Summed in 64 bits so that a late start plus a long window cannot overflow. With a start of
    // 1000 and a window of 600, the event is over from 1600 on.
    if (static_cast<int64_t>(StartOrNow()) + Data.activeTime - Now() <= 0) {
        PlayerPrefs::SetInt(COMPLETE_PREF, 1);
        return;
    }
    SetShown(btnDailyReward, false);
    SetShown(iconStatus, false);
    // Subscribing comes before the map check, so a quest completed away from the home island still
    // starts the event.
    Subscribe();
    if (PlayerPrefController::CurrentMap() != HOME_ISLAND) return;
    CheckShowBtn();
    if (PlayerPrefs::HasKey(STAMP_PREF))
        PlayerPrefs::SetInt(STAMP_PREF, Rebased(PlayerPrefs::GetInt(STAMP_PREF, 0)));
    // Adds one day however many have passed: index 2 with a stamp three days old becomes 3, not 5.
    // An event that CheckShowBtn has just started carries today's stamp and is not counted again.
    // A missing stamp reads as 0 and so counts as another day.
    if (UtcDay(PlayerPrefs::GetInt(STAMP_PREF, 0)) != UtcDay(Now()) && PlayerPrefs::HasKey(START_PREF)) {
        PlayerPrefs::SetInt(DAY_PREF, PlayerPrefs::GetInt(DAY_PREF, 0) + 1);
        PlayerPrefs::SetInt(STAMP_PREF, Now());
        RefreshDot();
        StopCoroutine(popupDelay_);
        popupDelay_ = StartCoroutine(DelayShowPopup());
    }
}

void DailyRewardController::Start() {
    if (newDayHooked_) return;
    newDayHooked_ = true;
    const engine::WeakRef<DailyRewardController> self(this);
    TimeManager::SubscribeNewDayEvent(
        [self] {
            if (DailyRewardController* controller = self.Get()) controller->OnNewDay();
        },
        Lifetime());
}

void DailyRewardController::OnDisable() {
    Unsubscribe(true, true);
}

void DailyRewardController::OnDestroy() {
    // The bus keeps a plain pointer.
    Unsubscribe(true, true);
}

void DailyRewardController::Subscribe() {
    auto* bus = ManagerContainer::FindManager<MessageManager>();
    if (bus == nullptr) return;
    // The flags keep a repeated enable from adding this object to the bus twice.
    if (!watchesCompletions_) bus->AddSubscriber(ZelMessageType::OnCompleteQuest, this);
    if (!watchesClaims_) bus->AddSubscriber(ZelMessageType::OnEarnDailyReward, this);
    watchesCompletions_ = watchesClaims_ = true;
}

void DailyRewardController::Unsubscribe(bool completions, bool claims) {
    auto* bus = ManagerContainer::FindManager<MessageManager>();
    if (completions && watchesCompletions_ && bus)
        bus->RemoveSubscriber(ZelMessageType::OnCompleteQuest, this);
    if (claims && watchesClaims_ && bus) bus->RemoveSubscriber(ZelMessageType::OnEarnDailyReward, this);
    // Cleared even when the bus is gone, so OnDisable followed by OnDestroy is harmless.
    if (completions) watchesCompletions_ = false;
    if (claims) watchesClaims_ = false;
}

void DailyRewardController::CheckShowBtn() {
    if (PlayerPrefs::GetInt(COMPLETE_PREF, 0) == 1 || !DataWrapperQuest::IsQuestCompleted(Data.questID))
        return;
    if (PlayerPrefs::HasKey(START_PREF)) {
        ShowButton();
        return;
    }
    // The quest was finished earlier but no event was started for it, so it starts here, with the
    // delayed popup.
    StartEvent(false);
}

void DailyRewardController::StartEvent(bool popupNow) {
    SetShown(btnDailyReward, true);
    // These keys must be written before RefreshDot and StartCountDown, which read the day index
    // and the start stamp.
    PlayerPrefs::SetInt(START_PREF, Now());
    PlayerPrefs::SetInt(STAMP_PREF, Now());
    PlayerPrefs::SetInt(DAY_PREF, 0);
    RefreshDot();
    if (popupNow) {
        if (DailyRewardPanel* panel = DailyRewardPanel::Instance()) panel->Show();
    } else {
        StopCoroutine(popupDelay_);
        popupDelay_ = StartCoroutine(DelayShowPopup());
    }
    StartCountDown();
}

void DailyRewardController::ShowButton() {
    SetShown(btnDailyReward, true);
    StartCountDown();
    RefreshDot();
}

void DailyRewardController::HideButton() {
    StopCoroutine(countDown_);
    SetShown(btnDailyReward, false);
    PlayerPrefs::DeleteKey(START_PREF);
    PlayerPrefs::DeleteKey(DAY_PREF);
    PlayerPrefs::DeleteKey(DailyRewardElement::COUNT_PREF);
    // The completion watch may stay: Handle ignores a finished quest once the completed flag is
    // set.
    Unsubscribe(false, true);
    PlayerPrefs::SetInt(COMPLETE_PREF, 1);
}

void DailyRewardController::OnClickBtnDailyReward() {
    if (DailyRewardPanel* panel = DailyRewardPanel::Instance()) panel->Show();
    RefreshDot();
}

void DailyRewardController::RefreshDot() {
    // The day index counts from 0, so index 2 makes three rewards available: the dot shows with
    // two claimed and goes with the third.
    SetShown(iconStatus,
             PlayerPrefs::GetInt(DailyRewardElement::COUNT_PREF, 0) < PlayerPrefs::GetInt(DAY_PREF, 0) + 1);
}

void DailyRewardController::OnNewDay() {
    engine::Log::Info("SubscribeNewDayEvent");
    // Only a running event counts days: an ended one keeps its keys deleted.
    if (!IsRunning()) return;
    PlayerPrefs::SetInt(DAY_PREF, PlayerPrefs::GetInt(DAY_PREF, 0) + 1);
    // Stamping now stops a later OnEnable on the same UTC day from counting that day again.
    PlayerPrefs::SetInt(STAMP_PREF, Now());
    RefreshDot();
}

void DailyRewardController::Handle(const Message& message) {
    if (message.type == ZelMessageType::OnCompleteQuest) {
        if (message.Payload<ZelMessageType::OnCompleteQuest>().id != Data.questID || Data.questID.empty())
            return;
        // A quest completes once; an event already running or over is left as it is.
        if (PlayerPrefs::HasKey(START_PREF) || PlayerPrefs::GetInt(COMPLETE_PREF, 0) == 1) return;
        StartEvent(true);
        const engine::WeakRef<DailyRewardController> self(this);
        // Drops only the completion watch; claims still reach Handle through the other one.
        ManagerExtension::DelayInvoke(
            this,
            [self] {
                if (DailyRewardController* controller = self.Get()) controller->Unsubscribe(true, false);
            },
            static_cast<float>(UNSUBSCRIBE_DELAY), true);
        return;
    }
    if (message.type == ZelMessageType::OnEarnDailyReward) {
        Grant(message.Payload<ZelMessageType::OnEarnDailyReward>().index);
        RefreshDot();
        // The claimed count is read here but not raised, so the sender must have raised it before
        // the message for the last claim to close the event.
        if (PlayerPrefs::GetInt(DailyRewardElement::COUNT_PREF, 0) == DAYS) HideButton();
    }
}

void DailyRewardController::Grant(int32_t day) {
    // Tested before the range check because this day pays one ANIMAL and never reads its entry in
    // the setting.
    if (day == DailyRewardElement::ANIMAL_DAY) {
        DataWrapperItem::AddItem(ANIMAL, 1, false);
        Save();
        GameUtils::LogCurrencyEarn(ANIMAL, SOURCE, 1, SUB_SOURCE);
        FirebaseServiceController::LogDailyReward(day);
        if (DailyRewardPanel* panel = DailyRewardPanel::Instance()) panel->EarnAnimal();
        return;
    }
    if (day < 0 || day >= static_cast<int32_t>(Data.config.size())) {
        engine::Log::Error("daily reward: no reward for day " + std::to_string(day));
        return;
    }
    const CountObject reward = Data.config[static_cast<std::size_t>(day)];
    DataWrapperItem::AddItem(reward.id, reward.count, false);
    // Saved before the panel's animation, so the reward does not depend on the animation
    // finishing.
    Save();
    if (DailyRewardPanel* panel = DailyRewardPanel::ExistingInstance())
        panel->FlyReward(day, reward.id, reward.count);
    GameUtils::LogCurrencyEarn(reward.id, SOURCE, reward.count, SUB_SOURCE);
    FirebaseServiceController::LogDailyReward(day);
}

void DailyRewardController::StartCountDown() {
    StopCoroutine(countDown_);
    countDown_ = StartCoroutine(CountDown());
}

engine::Routine DailyRewardController::CountDown() {
    const int32_t start = StartOrNow();
    while (true) {
        // Worked out from the clock on each pass rather than counted down, so a late wake-up
        // corrects itself.
        const int64_t left = static_cast<int64_t>(Data.activeTime) + start - Now();
        if (engine::Text* text = countDownText.Get())
            text->text = Utils::FormatTimeSingle(static_cast<int>(left));
        co_await engine::WaitSecondsRealtime{1};
        if (static_cast<int64_t>(Data.activeTime) + start - Now() > 0) continue;
        if (engine::Text* text = countDownText.Get()) text->text = Utils::FormatTimeSingle(0);
        // The player sees the last unclaimed days; closing claims them, and so does the event's end.
        if (DailyRewardPanel* panel = DailyRewardPanel::Instance()) panel->Show();
        const engine::WeakRef<DailyRewardController> self(this);
        // A separate routine, because HideButton stops countDown_ and would otherwise stop the
        // routine calling it. The weak reference is a parameter since parameters are copied into
        // the coroutine's frame, while a capture would die with the temporary lambda.
        hideDelay_ = StartCoroutine([](engine::WeakRef<DailyRewardController> weak) -> engine::Routine {
            co_await engine::WaitSecondsRealtime{HIDE_DELAY};
            DailyRewardController* controller = weak.Get();
            // The last claim may have closed the event during the delay.
            if (controller == nullptr || PlayerPrefs::GetInt(COMPLETE_PREF, 0) == 1) co_return;
            // Collecting must come before HideButton, which drops the claim watch and deletes the
            // counters.
            if (DailyRewardPanel* open = DailyRewardPanel::ExistingInstance(); open && open->IsShown())
                open->AutoEarnReward();
            controller->HideButton();
        }(self));
        co_return;
    }
}

engine::Routine DailyRewardController::DelayShowPopup() {
    co_await engine::WaitSecondsRealtime{POPUP_DELAY};
    // The popup can come due before the UI exists, so it waits frame by frame.
    while (UIHolder::Instance() == nullptr)
        co_await engine::NextFrame{};
    if (DailyRewardPanel* panel = DailyRewardPanel::Instance()) panel->Show();
}

} // namespace game
