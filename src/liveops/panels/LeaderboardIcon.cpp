// The HUD icon of a running ranking event.
#include "liveops/panels/LeaderboardIcon.h"

#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/utils/Utils.h"
#include "data/accessors/offers/DataWrapperEvent.h"
#include "data/accessors/progress/DataWrapperTutorialDialog.h"
#include "data/records/saved/EventState.h"
#include "engine/base/TimeUtil.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Text.h"
#include "gameservices/analytics/TaskQuestStatus.h"
#include "liveops/events/LeaderboardController.h"
#include "liveops/panels/LeaderboardPanel.h"
#include "platform/VornController.h"
#include "progression/DialogController.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
// Runs the icon of one ranking event from its first appearance to the end of the event. Init
// starts SetUp, which waits for the event's record, reveals the button and asks the back end for
// the board. The player's place in the answer goes to SetupData, which shows it and restarts the
// countdown; when time runs out, the event is completed and the icon hides. A click opens the
// board panel and asks again, this time passing the rows to the panel too. The event's instance
// and state are looked up anew by trigger point in each step, and the steps stop quietly when they
// are absent.
LeaderboardController::LeaderBoardInstance* InstanceOf(const std::string& triggerPoint) {
    auto* board = ManagerContainer::FindManager<LeaderboardController>();
    return board != nullptr ? board->GetLeaderBoardInstance(triggerPoint) : nullptr;
}
void SetShown(const engine::WeakRef<engine::GameObject>& part, bool shown) {
    if (engine::GameObject* go = part.Get()) go->SetActive(shown);
}
} // namespace

std::optional<int> LeaderboardIcon::RankOf(const std::vector<UserData>& rows) {
    const auto self = std::find_if(rows.begin(), rows.end(), [](const UserData& row) { return row.isSelf; });
    if (self == rows.end()) return std::nullopt;
    // The place is the position in the list as delivered, with no sorting here: the player's row
    // at index 4 gives rank 5.
    return static_cast<int>(self - rows.begin()) + 1;
}

void LeaderboardIcon::Init(const std::string& triggerPoint) {
    if (triggerPoint.empty()) return;
    triggerPoint_ = triggerPoint;
    // A second Init replaces the set-up still waiting for the earlier trigger point, so two of
    // them never run side by side.
    StopCoroutine(setUp_);
    setUp_ = StartCoroutine(SetUp());
}

engine::Routine LeaderboardIcon::SetUp() {
    // The button stays hidden until the record is known; the early exits below leave it that way.
    SetShown(button, false);
    if (DataWrapperEvent::IsEventCompleted(triggerPoint_)) {
        gameObject()->SetActive(false);
        co_return;
    }
    // The instance takes its record from the back end after the icon may have started.
    for (;;) {
        // The instance is fetched again on every pass instead of being kept across the wait, since
        // the manager's list may change between frames. An empty id means that the record has not
        // arrived.
        const auto* instance = InstanceOf(triggerPoint_);
        if (instance != nullptr && !instance->Data.id.empty()) break;
        co_await engine::NextFrame{};
    }
    if (DataWrapperEvent::GetEventState(triggerPoint_) == nullptr) co_return;
    SetShown(button, true);
    if (!DataWrapperTutorialDialog::HasDialogPlayed(FIRST_DIALOG)) {
        if (DialogController* dialogs = DialogController::Instance()) {
            const engine::WeakRef<LeaderboardIcon> self(this);
            // The introductory dialog leads into the board by acting as a click on the icon. The
            // forced-dialog field is cleared even if the icon is gone by then.
            dialogs->ForceShow(FIRST_DIALOG, [self] {
                if (LeaderboardIcon* icon = self.Get()) icon->OnClick();
                if (DialogController* controller = DialogController::Instance())
                    controller->dialogForceShow = "";
            });
        }
    }
    CheckNotiActive();
    AskForBoard(false);
}

void LeaderboardIcon::AskForBoard(bool forBoard) {
    const auto* instance = InstanceOf(triggerPoint_);
    const EventState* state = DataWrapperEvent::GetEventState(triggerPoint_);
    if (instance == nullptr || state == nullptr) return;
    const engine::WeakRef<LeaderboardIcon> self(this);
    Pelk::Event::EventController::UpdateScoreAndGetLeaderBoard(
        state->score, LeaderboardController::RANKING_TYPE, instance->Data.id,
        [self, forBoard](const std::vector<UserData>& rows) {
            LeaderboardIcon* icon = self.Get();
            if (icon == nullptr) return;
            if (forBoard) {
                icon->UpdateState(rows);
            } else if (const auto top = RankOf(rows)) {
                icon->SetupData(*top);
            }
        });
}

void LeaderboardIcon::SetupData(int top) {
    SetShown(button, true);
    rank_ = top;
    if (engine::Text* text = textTop.Get()) text->text = std::to_string(top);
    if (engine::Text* text = textCountDown.Get()) {
        if (engine::GameObject* parent = text->gameObject()->parent()) parent->SetActive(true);
    }
    // Each new rank comes through here, so the running countdown is stopped first; otherwise
    // several would tick at once and each would complete the event.
    StopCoroutine(countDown_);
    countDown_ = StartCoroutine(CountDown());
}

engine::Routine LeaderboardIcon::CountDown() {
    const auto* instance = InstanceOf(triggerPoint_);
    if (instance == nullptr) co_return;
    // Read once, when the countdown starts: the record's ticks count from 0001-01-01, read as UTC.
    const auto end =
        static_cast<int64_t>(std::floor(engine::TimeUtil::TicksToUnixSeconds(instance->Data.endTime)));
    for (;;) {
        co_await engine::WaitSecondsRealtime{1};
        // The first text appears after one second. With an end at 1000, the clock at 999 still
        // shows one second left, and at 1000 the event is completed.
        const int64_t left = end - TimeManager::UnixTimeNow();
        if (left <= 0) {
            if (auto* board = ManagerContainer::FindManager<LeaderboardController>())
                board->CompleteEvent(triggerPoint_);
            // The icon hides itself as well, so it disappears even when no ranking manager is
            // found.
            gameObject()->SetActive(false);
            co_return;
        }
        if (engine::Text* text = textCountDown.Get())
            text->text = Utils::FormatTimeDay(static_cast<int>(left));
    }
}

void LeaderboardIcon::CheckNotiActive() {
    const auto* instance = InstanceOf(triggerPoint_);
    if (instance == nullptr) return;
    const EventState* state = DataWrapperEvent::GetEventState(triggerPoint_);
    bool claimable = false;
    // Claims are stored as milestone indices. With milestones at 20, 50 and 80, a score of 50 and
    // index 0 claimed, index 1 is reached and unclaimed, so the dot shows. Without an event state
    // the loop does not run and the dot is hidden.
    for (std::size_t i = 0; state != nullptr && i < instance->mileStones.size() && !claimable; ++i) {
        const bool claimed = std::find(state->rewardsClaimed.begin(), state->rewardsClaimed.end(),
                                       static_cast<int>(i)) != state->rewardsClaimed.end();
        claimable = instance->mileStones[i].score <= state->score && !claimed;
    }
    SetShown(noti, claimable);
}

void LeaderboardIcon::OnClick() {
    const auto* instance = InstanceOf(triggerPoint_);
    const EventState* state = DataWrapperEvent::GetEventState(triggerPoint_);
    if (instance == nullptr || state == nullptr) return;
    LeaderboardPanel* board = LeaderboardPanel::Instance();
    if (board == nullptr) return;
    // The panel is filled from the local record and shown first; the ranking rows follow when the
    // request below is answered.
    board->SetupData(instance->Data, *state);
    const engine::WeakRef<LeaderboardIcon> self(this);
    board->Show([self] {
        if (LeaderboardIcon* icon = self.Get()) icon->CheckNotiActive();
    });
    AskForBoard(true);
    const engine::WeakRef<LeaderboardPanel> panel(board);
    // The timer has no owner and holds the panel weakly, so it outlives the icon. It is not
    // cancelled here when the rows arrive, so TimeOut is called in that case too.
    ManagerExtension::DelayInvoke(
        nullptr,
        [panel] {
            if (LeaderboardPanel* p = panel.Get()) p->TimeOut();
        },
        BOARD_TIMEOUT_SECONDS);
    // The first click is reported once; the stored flag is set even if no bridge was there to
    // report it.
    if (engine::PlayerPrefs::GetInt(CLICK_PREF, 0) == 0) {
        if (VornController* bridge = VornController::Instance())
            bridge->TrackTask(std::string(LeaderboardController::TASK_PREFIX).append(triggerPoint_),
                              Vorn::TaskQuestStatus::done);
        engine::PlayerPrefs::SetInt(CLICK_PREF, 1);
    }
}

void LeaderboardIcon::UpdateState(const std::vector<UserData>& rows) {
    // Only an existing panel is updated, so a late answer does not create one.
    if (LeaderboardPanel* board = LeaderboardPanel::ExistingInstance()) board->UpdateBoard(rows);
    if (const auto top = RankOf(rows)) SetupData(*top);
}

} // namespace game
