// The daily quests' popup: its rows, the claimed count with the bonus box, and the countdown to midnight.
#include "progression/daily/DailyQuestPanel.h"

#include "core/audio/AudioManager.h"
#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/saved/DailyQuestState.h"
#include "data/save/DataController.h"
#include "engine/base/DotNetFormat.h"
#include "engine/tween/Tweens.h"
#include "progression/daily/DailyQuestClock.h"
#include "progression/daily/DailyQuestController.h"
#include "progression/rewards/PopupGift.h"
#include "progression/rewards/PopupGiftInfo.h"

namespace game {

// Shows today's quests as rows and pays a bonus box once five are claimed. Initialize binds the
// rows once the level allows it, and Show retries it, opens the window and starts the countdown.
// ResetElements pairs row i with entry i of today's list, and InitPanel then refreshes rows, count
// and box by that same index, so a changed list needs ResetElements first. Claims reach InitPanel
// through the bus while the panel is enabled, and a new day triggers both steps.
const std::array<CountObject, 3> DailyQuestPanel::rewards{CountObject("ss_001", 8), CountObject("ss_003", 30),
                                                          CountObject("bomb_1", 1)};

namespace {
std::vector<CountObject> BoxRewards() {
    return {DailyQuestPanel::rewards.begin(), DailyQuestPanel::rewards.end()};
}
} // namespace

void DailyQuestPanel::Initialize() {
    // Below the unlock level hasState_ stays false, so a later Show can try again; once it is set,
    // the new-day listener cannot be added twice.
    if (hasState_ || DataWrapperInfo::Level() < DailyQuestController::UNLOCK_LEVEL) return;
    hasState_ = true;
    ResetElements();
    // One frame later, so that the manager's own new-day draw has run first.
    engine::WeakRef<DailyQuestPanel> self(this);
    TimeManager::SubscribeNewDayEvent(
        [self] {
            ManagerExtension::DelayInvoke(
                nullptr,
                [self] {
                    if (DailyQuestPanel* panel = self.Get()) {
                        // Rows are rebound before the refresh, because InitPanel only updates
                        // whatever quest each row already holds.
                        panel->ResetElements();
                        panel->InitPanel();
                    }
                },
                0);
        },
        HandleLifetime());
    if (PopupGift* gift = popupGift.Get()) gift->gameObject()->SetActive(false);
}

void DailyQuestPanel::Show() {
    if (!hasState_) Initialize();
    if (!hasState_) {
        engine::Log::Warning("DailyQuestPanel: the daily quests open at level " +
                             std::to_string(DailyQuestController::UNLOCK_LEVEL));
        return;
    }
    OpenWith(popup.Get());
    InitPanel();
    if (PopupGiftInfo* info = popupGiftInfo.Get()) info->gameObject()->SetActive(false);
    // Showing an open panel again would otherwise leave two countdown loops writing the same text.
    if (countDown_) StopCoroutine(countDown_);
    countDown_ = StartCoroutine(CountDown());
}

// Grows the list one row at a time until the index exists: asking for index 4 with one row makes
// rows 1 to 4. New rows go under row 0's parent, so row 0 must be alive and the template named;
// otherwise an error is logged and null returned. Callers must also expect null for a row that has
// since been destroyed.
DailyQuestElement* DailyQuestPanel::Row(std::size_t index) {
    while (elements.size() <= index) {
        DailyQuestElement* first = elements.empty() ? nullptr : elements.front().Get();
        engine::GameObject* parent = first != nullptr ? first->gameObject()->parent() : nullptr;
        engine::GameObject* made = parent != nullptr && !elementTemplate.empty()
                                       ? engine::Engine::Current().Instantiate(elementTemplate.name, parent)
                                       : nullptr;
        auto* row = made != nullptr ? made->GetComponent<DailyQuestElement>() : nullptr;
        if (row == nullptr) {
            engine::Log::Error("DailyQuestPanel: no row to show daily quest " + std::to_string(index));
            return nullptr;
        }
        elements.emplace_back(row);
    }
    return elements[index].Get();
}

void DailyQuestPanel::ResetElements() {
    const auto& active = DataWrapperQuest::GetActiveDailyQuests();
    for (std::size_t i = 0; i < active.size(); ++i)
        if (DailyQuestElement* row = Row(i)) row->InitData(active[i].id);
    // Rows beyond today's list (a list shorter than yesterday's) show nothing.
    for (std::size_t i = active.size(); i < elements.size(); ++i)
        if (DailyQuestElement* row = elements[i].Get()) row->gameObject()->SetActive(false);
}

void DailyQuestPanel::InitPanel() {
    if (!hasState_) return;
    // A reference into the saved record, so setting the bonus flag below changes what the next
    // save writes.
    DailyQuestState& state = DataWrapperQuest::GetDailyQuestState();
    int claimed = 0;
    for (std::size_t i = 0; i < state.activeQuests.size(); ++i) {
        if (i < elements.size())
            if (DailyQuestElement* row = elements[i].Get()) row->Init();
        // Counted from the entries and not from the rows, so a quest without a row still counts
        // towards the box.
        if (state.activeQuests[i].hasReceiveReward) ++claimed;
    }
    // The flag is set before the box opens, so it is paid once a day however often the panel
    // refreshes: the fifth claim finds 5 and false, the next refresh finds 5 and true.
    if (claimed >= QUEST_COUNT && !state.hasReceiveReward) {
        state.hasReceiveReward = true;
        OpenBonusBox();
        if (auto* audio = ManagerContainer::FindManager<AudioManager>()) audio->PlayOneShot(rewardClip);
    }
    if (engine::Text* text = textProgress.Get()) text->text = std::to_string(claimed) + "/5";
    // Each claim fills a fifth of the bar: 3 claims give 0.6 beside the text 3/5.
    if (engine::Slider* slider = progressSlider.Get()) slider->SetValue(static_cast<float>(claimed) * 0.2f);
    const bool opened = claimed >= QUEST_COUNT && state.hasReceiveReward;
    if (engine::GameObject* box = boxOpened.Get()) box->SetActive(opened);
    if (engine::GameObject* box = boxClose.Get()) box->SetActive(!opened);
}

void DailyQuestPanel::OpenBonusBox() {
    if (PopupGift* gift = popupGift.Get()) {
        gift->Init(BoxRewards(), BOX_ID, BOX_SOURCE, BOX_SOURCE_SUB);
        return;
    }
    engine::Log::Error("DailyQuestPanel: no reward popup for the bonus box");
}

void DailyQuestPanel::OnClickReward() {
    if (PopupGiftInfo* info = popupGiftInfo.Get()) info->Init(BoxRewards());
}

void DailyQuestPanel::OnClickClose() {
    engine::GameObject* frame = popup.Get();
    // A tween still running on the window would go on changing its transform during the close.
    if (frame != nullptr) engine::Tweens::Kill(frame->transform());
    CloseWith(frame);
}

void DailyQuestPanel::Test() {
    auto* controller = ManagerContainer::FindManager<DailyQuestController>();
    if (controller == nullptr) return;
    DailyQuestState& state = DataWrapperQuest::GetDailyQuestState();
    state.activeQuests.clear();
    state.timeStampInit = TimeManager::UnixTimeNow();
    state.hasReceiveReward = false;
    for (const auto& kind : controller->dailyQuestsSO) {
        state.activeQuests.emplace_back(kind->id);
        // The entry is appended first, so size minus one is its index and InitData can find it by
        // id.
        if (DailyQuestElement* row = Row(state.activeQuests.size() - 1)) row->InitData(kind->id);
        kind->Load();
    }
    if (auto* saved = ManagerContainer::FindManager<DataController>()) saved->SaveData(true);
}

void DailyQuestPanel::Handle(const Message& message) {
    if (message.type == ZelMessageType::OnCompleteDailyQuest) InitPanel();
}

void DailyQuestPanel::OnEnable() {
    // Claims announced while the panel is disabled are not heard; Show catches up by calling
    // InitPanel itself.
    completeSubscription_.Subscribe();
}

void DailyQuestPanel::OnDisable() {
    completeSubscription_.Unsubscribe();
}

// The target moves only once it lies in the past. At exactly midnight the text is 00:00:00; one
// second later the target is a day further on and the text is 23:59:59. A remainder of 3725
// seconds reads 01:02:05.
std::string DailyQuestPanel::CountDownText(int64_t now, int64_t& target) {
    if (target < now) target += DailyQuestClock::DAY_SECONDS;
    const int64_t r = target - now;
    return engine::DotNetFormat::Format("{0:D2}:{1:D2}:{2:D2}", {r / 3600, (r / 60) % 60, r % 60});
}

// The target lives in the coroutine, so the shift made by CountDownText carries over to the next
// tick. The loop has no end of its own; Show stops the old one before starting another.
engine::Routine DailyQuestPanel::CountDown() {
    int64_t target = DailyQuestClock::NextMidnight(TimeManager::UnixTimeNow());
    for (;;) {
        if (engine::Text* text = textCountDown.Get())
            text->text = CountDownText(TimeManager::UnixTimeNow(), target);
        co_await engine::WaitSecondsRealtime{1};
    }
}

} // namespace game
