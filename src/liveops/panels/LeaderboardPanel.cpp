// The ranking board: its bands, markers and claims, its rows, its opening, countdown and closing.
#include "liveops/panels/LeaderboardPanel.h"

#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/text/GameUtils.h"
#include "core/utils/Utils.h"
#include "data/accessors/offers/DataWrapperEvent.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/save/DataController.h"
#include "data/save/PlayerPrefController.h"
#include "engine/base/Log.h"
#include "engine/base/TimeUtil.h"
#include "engine/scene/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "engine/ui/widgets/Slider.h"
#include "gameservices/analytics/TaskQuestStatus.h"
#include "liveops/panels/LeaderboardElement.h"
#include "liveops/panels/LeaderboardRewardMilestone.h"
#include "platform/VornController.h"
#include "ui/framework/ItemProp.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>

namespace game {

namespace {
// Fills and runs the ranking board of the event whose trigger point it holds. SetupData stores the
// bands and milestones and places the markers; Show opens the frame, refreshes the claims and
// starts the countdown, so SetupData has to run first: the countdown reads eventData and the
// markers follow milestones. UpdateBoard fills the rows whenever a reply comes in. After
// SetupData, score and claims are looked up through State() at each use, so a missing state reads
// as score 0 with nothing claimed.
std::string WithoutBlanks(std::string text) {
    // Taking each byte as unsigned char keeps std::isspace defined for bytes above 127, which a
    // plain char may hold as negative numbers.
    std::erase_if(text, [](unsigned char c) { return std::isspace(c) != 0; });
    return text;
}

// Gives null when the parent or template is missing or the made object has no T. Callers skip that
// entry and leave its slot empty, so the next call tries to make it again.
template <class T> T* MakeFrom(const ObjectTemplate& from, engine::GameObject* parent, const char* what) {
    if (parent == nullptr || from.empty()) return nullptr;
    engine::GameObject* made = engine::Engine::Current().Instantiate(from.name, parent);
    T* component = made != nullptr ? made->GetComponent<T>() : nullptr;
    if (component == nullptr) {
        engine::Log::Error(std::string("LeaderboardPanel: the ").append(what).append(" template makes none"));
        // An object without the wanted component is destroyed here, or it would stay under the
        // parent with nothing referring to it.
        if (made != nullptr) engine::Object::Destroy(made);
        return nullptr;
    }
    made->transform().SetLocalScale(1);
    made->SetActive(true);
    return component;
}
} // namespace

const EventState* LeaderboardPanel::State() const {
    return triggerPoint.empty() ? nullptr : DataWrapperEvent::GetEventState(triggerPoint);
}

// Claims are saved by the milestone's place in the list, not by its score, so index has to match
// the order of milestones.
bool LeaderboardPanel::Claimed(int index) const {
    const EventState* state = State();
    return state != nullptr && std::find(state->rewardsClaimed.begin(), state->rewardsClaimed.end(), index) !=
                                   state->rewardsClaimed.end();
}

// Can run again on the same board: bands and milestones are replaced, while markers already made
// are reused and set up afresh.
void LeaderboardPanel::SetupData(const EventData& data, const EventState& state) {
    eventData = data;
    triggerPoint = state.triggerPoint;
    rewardInfos.clear();
    for (const auto& band : data.rewards)
        rewardInfos.push_back({band.fromTop, band.toTop, LeaderboardController::FormatRewards(band.reward)});
    milestones = LeaderboardController::FormatMileStone(WithoutBlanks(data.milestones));
    engine::GameObject* holder = mileStoneHolder.Get();
    const float width = holder != nullptr ? engine::RectTransform::Of(holder).size().x : 0;
    // The last milestone's score is the full length of the bar, which relies on the scores rising
    // along the list. With no milestones it is 0, and the divisions by it are skipped.
    const float last = milestones.empty() ? 0 : static_cast<float>(milestones.back().score);
    for (std::size_t i = 0; i < milestones.size(); ++i) {
        if (i >= milestoneElements.size()) milestoneElements.emplace_back();
        LeaderboardRewardMilestone* marker = milestoneElements[i].Get();
        if (marker == nullptr) {
            marker = MakeFrom<LeaderboardRewardMilestone>(milestoneElementTemplate, holder, "marker");
            milestoneElements[i] = marker;
        }
        if (marker == nullptr) continue;
        // The click handler holds the panel weakly, so a tap on a marker that outlives its panel
        // does nothing.
        const engine::WeakRef<LeaderboardPanel> self(this);
        marker->Init(milestones[i], static_cast<int32_t>(i), [self](LeaderboardRewardMilestone& clicked) {
            if (LeaderboardPanel* panel = self.Get()) panel->OnClickMileStone(clicked);
        });
        // Each marker starts as unclaimed; the loop over the saved claims below then overrides the
        // claimed ones.
        marker->SetClaim(false, state.score >= milestones[i].score);
        // Places the marker in proportion to its score: with a width of 600 and a last score of
        // 400, a milestone at 100 sits at x 150 and the last one at 600.
        const float x = last > 0 ? width * static_cast<float>(milestones[i].score) / last : 0;
        engine::RectTransform::Of(marker->gameObject()).SetAnchoredPosition({x, 0});
    }
    for (int index : state.rewardsClaimed) {
        // A saved index may not fit the present milestone list; skipping it keeps the lookup
        // within milestoneElements, which has at least one slot per milestone by now.
        if (index < 0 || static_cast<std::size_t>(index) >= milestones.size()) continue;
        if (LeaderboardRewardMilestone* marker = milestoneElements[static_cast<std::size_t>(index)].Get())
            marker->SetClaim(true, false);
    }
    UpdateScore();
}

void LeaderboardPanel::Show(std::function<void()> onClickClose) {
    gameObject()->SetActive(true);
    if (engine::GameObject* loading = loadingIcon.Get()) loading->SetActive(true);
    if (engine::GameObject* frame = popup.Get()) {
        const engine::WeakRef<engine::ScrollRect> scroll = rankScroll;
        // Each update of the opening tween puts the list back to position 1, its top, so the board
        // opens on the first ranks.
        ScaleIn(frame).OnUpdate([scroll] {
            if (engine::ScrollRect* list = scroll.Get()) list->SetVerticalNormalizedPosition(1);
        });
    }
    if (onClickClose) onClosePopup.push_back(std::move(onClickClose));
    // Stops a countdown left from an earlier opening; two loops running together would each close
    // the board at the end.
    StopCoroutine(countDown_);
    countDown_ = StartCoroutine(CountDown());
    const EventState* state = State();
    const int score = state != nullptr ? state->score : 0;
    // Claims are read again because they may have changed since SetupData. Both sizes bound the
    // loop, since milestoneElements can be longer than milestones after an event with more of
    // them.
    for (std::size_t i = 0; i < milestones.size() && i < milestoneElements.size(); ++i) {
        if (LeaderboardRewardMilestone* marker = milestoneElements[i].Get())
            marker->SetClaim(Claimed(static_cast<int>(i)), score >= milestones[i].score);
    }
    UpdateScore();
}

void LeaderboardPanel::UpdateScore() {
    const EventState* state = State();
    const int score = state != nullptr ? state->score : 0;
    std::size_t count = 0;
    // Counts the milestones reached, which makes count the index of the next one. With milestones
    // 100, 200 and 400 and a score of 250, count is 2, the text pairs 250 with 400 and the bar
    // stands at 0.625.
    while (count < milestones.size() && milestones[count].score <= score)
        ++count;
    const float last = milestones.empty() ? 0 : static_cast<float>(milestones.back().score);
    if (engine::Slider* bar = sliderProgress.Get()) bar->SetNormalizedValue(last > 0 ? score / last : 0);
    if (engine::Text* text = textProgress.Get()) {
        text->text = count < milestones.size()
                         ? GameUtils::GetTranslateText(
                               PROGRESS_KEY, {std::to_string(score), std::to_string(milestones[count].score)})
                         : GameUtils::GetTranslateText(MAX_KEY);
    }
}

std::vector<CountObject> LeaderboardPanel::GetRewards(int top) const {
    for (const auto& band : rewardInfos) {
        // Both ends belong to the band, and upperTop is the smaller number. With bands 1-1, 2-3
        // and 4-10, rank 3 gets the second band and rank 50 falls through to the last.
        if (band.upperTop <= top && top <= band.underTop) return band.rewards;
    }
    return rewardInfos.empty() ? std::vector<CountObject>{} : rewardInfos.back().rewards;
}

// A user's rank is simply the place in rows plus one, so the reply has to arrive sorted. Rows made
// for earlier replies are filled again in place.
void LeaderboardPanel::UpdateBoard(const std::vector<UserData>& rows) {
    // The ranks shown so far are collected before the loop, because the loop refills those same
    // rows. Rows with an empty Id have shown no user yet and are left out.
    std::map<std::string, int32_t> previous;
    for (const auto& ref : elements) {
        if (const LeaderboardElement* row = ref.Get(); row != nullptr && !row->Id.empty())
            previous.emplace(row->Id, row->Top);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const UserData& user = rows[i];
        const int rank = static_cast<int>(i) + 1;
        if (i >= elements.size()) elements.emplace_back();
        LeaderboardElement* row = elements[i].Get();
        if (row == nullptr) {
            row = MakeFrom<LeaderboardElement>(elementTemplate, elementHolder.Get(), "row");
            elements[i] = row;
        }
        if (row == nullptr) continue;
        row->gameObject()->SetName(user.userId);
        const std::vector<CountObject> rewards = GetRewards(rank);
        if (user.isSelf) {
            if (engine::GameObject* frame = rankScrollView.Get()) {
                auto& rect = engine::RectTransform::Of(frame);
                // List height and pinned row change at the same rank: at rank 3 the list is 672
                // high and the pinned row hidden, at rank 4 it is 553 high and the pinned row
                // shown.
                rect.SetSizeDelta({rect.sizeDelta().x, rank <= 3 ? LIST_HEIGHT_TOP : LIST_HEIGHT_PINNED});
            }
            // The player's own name and avatar come from the local preferences, not from the
            // reply; only id and score are taken from the row.
            const std::string name = PlayerPrefController::PlayerName();
            const std::string avatar = std::to_string(PlayerPrefController::AvatarIndex());
            const std::string score = std::to_string(user.score);
            if (LeaderboardElement* pinned = playerElement.Get()) {
                pinned->gameObject()->SetActive(rank > 3);
                pinned->SetupData(user.userId, name, avatar, score, rank, rewards, true);
            }
            row->SetupData(user.userId, name, avatar, score, rank, rewards, true);
        } else {
            row->SetupData(user.userId, user.userName, user.avatar, std::to_string(user.score), rank, rewards,
                           false);
        }
        const auto before = previous.find(user.userId);
        // A user who was not on the board before has no earlier rank and gets no arrow, so the
        // first reply shows none at all.
        const bool moved = before != previous.end() && before->second != rank;
        // The second flag means the rank number grew, a fall on the board: from 5 to 8 gives true,
        // true, and from 5 to 3 gives true, false.
        row->SetArrow(moved, moved && rank > before->second);
    }
    if (engine::GameObject* loading = loadingIcon.Get()) loading->SetActive(false);
}

void LeaderboardPanel::OnClickMileStone(LeaderboardRewardMilestone& marker) {
    const EventState* state = State();
    const int index = marker.Index;
    // The claim is checked against the saved state rather than the marker's look, so a second tap
    // on the same milestone pays nothing.
    if (state == nullptr || state->score < marker.Milestone.score || Claimed(index)) return;
    const CountObject reward = marker.Milestone.reward;
    DataWrapperEvent::ClaimEventMileStone(triggerPoint, marker.Milestone.score, index);
    DataWrapperItem::AddItem(reward.id, reward.count, false);
    GameUtils::LogCurrencyEarn(reward.id,
                               std::string(LeaderboardController::EARN_SOURCE_PREFIX).append(triggerPoint),
                               reward.count, LeaderboardController::EARN_SOURCE_SUB);
    ItemProp::Spawn(reward.id, reward.count, marker.gameObject(), true);
    // The save is asked for after both the claim and the item have been recorded; saving between
    // the two could keep one without the other.
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
    marker.SetClaim(true, false);
    const std::string task =
        std::string(LeaderboardController::TASK_PREFIX).append(triggerPoint).append("_milestone");
    if (VornController* bridge = VornController::Instance()) {
        // The first milestone reports the task's start and the last its end, whatever order they
        // are claimed in. An event with a single milestone reports both.
        if (index == 0) bridge->TrackTask(task, Vorn::TaskQuestStatus::start);
        if (!milestoneElements.empty() && static_cast<std::size_t>(index) == milestones.size() - 1)
            bridge->TrackTask(task, Vorn::TaskQuestStatus::done);
    }
}

void LeaderboardPanel::OnClickClose() {
    // The callbacks are moved out before they run, so one that calls Show or closes the board
    // again does not change the vector being walked, and each runs once.
    std::vector<std::function<void()>> callbacks = std::move(onClosePopup);
    onClosePopup.clear();
    for (auto& callback : callbacks)
        if (callback) callback();
    StopCoroutine(countDown_);
    if (engine::GameObject* frame = popup.Get())
        CloseWith(frame);
    else
        gameObject()->SetActive(false);
}

void LeaderboardPanel::TimeOut() {
    if (engine::GameObject* loading = loadingIcon.Get()) loading->SetActive(false);
}

engine::Routine LeaderboardPanel::CountDown() {
    // The end is read once; the record's ticks count from 0001-01-01 and are read as UTC.
    const auto end =
        static_cast<int64_t>(std::floor(engine::TimeUtil::TicksToUnixSeconds(eventData.endTime)));
    for (;;) {
        // The remaining time is worked out from the clock in each round instead of being counted
        // down, so late wake-ups do not add up. An event already over closes the board in the
        // first round.
        const int64_t left = end - TimeManager::UnixTimeNow();
        if (left <= 0) {
            OnClickClose();
            co_return;
        }
        if (engine::Text* text = textCountDown.Get())
            text->text = Utils::FormatTimeDay(static_cast<int>(left));
        co_await engine::WaitSecondsRealtime{1};
    }
}

} // namespace game
