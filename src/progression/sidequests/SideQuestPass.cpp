// The pass's rules: stamps, tasks, points into milestones, rewards and the settlement.
#include "progression/sidequests/SideQuestPass.h"

#include <algorithm>
#include <set>

namespace game {

// Holds the arithmetic of a side-quest pass as functions that keep no data of their own and work
// on the saved state and sheet they are given. Points flow one way: ClaimTask adds them to
// currentPoint, and MilestoneStep moves them into progress or spends them to raise
// currentMilestone. Claimed rewards are indices in rewardReceived, which these functions read but
// do not write. At settlement CompleteAllQuest has to run before UnclaimedRewards, because the
// latter lists only milestones that currentMilestone has already gone past.
int64_t SideQuestPass::EndTime(const SideQuestState& state, const SideQuestMapData& data) {
    // Both values are widened to 64 bits before the arithmetic. A stamp of 1700000000 with 48
    // hours ends at 1700172800.
    return static_cast<int64_t>(state.initTimeStamp) + static_cast<int64_t>(data.lifeTime) * 3600;
}

// Safe to repeat: the smallest moved stamp is 700000001 + 946684800 = 1646684801, above the upper
// bound, so a second call changes nothing.
bool SideQuestPass::NormalizeStamp(SideQuestState& state) {
    if (state.initTimeStamp <= OLD_STAMP_LOW || state.initTimeStamp >= OLD_STAMP_SHIFT) return false;
    state.initTimeStamp += OLD_STAMP_SHIFT;
    return true;
}

int SideQuestPass::RequirementAmount(const QuestData& task) {
    return task.requirement.empty() ? 0 : task.requirement.front().count;
}

int SideQuestPass::Points(const QuestData& task) {
    return task.rewards.empty() ? 0 : task.rewards.front().count;
}

// The result refers either into the sheet or to the static empty string, so the sheet must outlive
// it.
const std::string& SideQuestPass::PointIcon(const SideQuestMapData& data) {
    static const std::string none;
    if (data.quests.empty() || data.quests.front().rewards.empty()) return none;
    return data.quests.front().rewards.front().id;
}

SideQuestElementState* SideQuestPass::TaskState(SideQuestState& state, const SideQuestMapData& data,
                                                std::size_t k) {
    if (k >= data.quests.size()) return nullptr;
    const std::string& id = data.quests[k].id;
    // Position is only a shortcut; the id decides, so a sheet whose tasks were reordered still
    // finds the right entry through the search below.
    if (k < state.quests.size() && state.quests[k].id == id) return &state.quests[k];
    const auto found = std::find_if(state.quests.begin(), state.quests.end(),
                                    [&id](const SideQuestElementState& s) { return s.id == id; });
    return found != state.quests.end() ? &*found : nullptr;
}

// A task without a requirement asks for 0, so it is met at zero progress.
bool SideQuestPass::IsMet(const QuestData& task, const SideQuestElementState& state) {
    return state.progress >= RequirementAmount(task);
}

bool SideQuestPass::HasTaskToClaim(SideQuestState& state, const SideQuestMapData& data) {
    for (std::size_t k = 0; k < data.quests.size(); ++k) {
        const SideQuestElementState* task = TaskState(state, data, k);
        if (task != nullptr && IsMet(data.quests[k], *task) && !task->hasReceiveReward) return true;
    }
    return false;
}

bool SideQuestPass::IsClaimed(const SideQuestState& state, int index) {
    return std::find(state.rewardReceived.begin(), state.rewardReceived.end(), index) !=
           state.rewardReceived.end();
}

bool SideQuestPass::HasRewardToClaim(const SideQuestState& state, const SideQuestMapData& data,
                                     bool premium) {
    const int count = static_cast<int>(data.milestones.size());
    for (int i = 0; i < count && IsReached(state, i); ++i) {
        // Ends only the normal scan; the premium scan below still starts from milestone 0.
        if (data.milestones[i].rewardNormal.id.empty()) break;
        if (!IsClaimed(state, i)) return true;
    }
    if (!premium) return false;
    for (int i = 0; i < count && IsReached(state, i); ++i)
        if (!IsClaimed(state, i + PREMIUM_INDEX)) return true;
    return false;
}

bool SideQuestPass::IsLadderFull(const SideQuestState& state, const SideQuestMapData& data) {
    return state.currentMilestone >= static_cast<int>(data.milestones.size());
}

// Ten milestones of which seven have a normal reward give 10 + 7 = 17.
int SideQuestPass::CompletionTarget(const SideQuestMapData& data) {
    const auto normal =
        std::count_if(data.milestones.begin(), data.milestones.end(),
                      [](const SideQuestMilestoneData& m) { return !m.rewardNormal.id.empty(); });
    return static_cast<int>(data.milestones.size() + static_cast<std::size_t>(normal));
}

bool SideQuestPass::IsEveryRewardClaimed(const SideQuestState& state, const SideQuestMapData& data) {
    // The set makes an index stored twice count once.
    const std::set<int> distinct(state.rewardReceived.begin(), state.rewardReceived.end());
    return static_cast<int>(distinct.size()) >= CompletionTarget(data);
}

int SideQuestPass::ShownMilestone(const SideQuestState& state, const SideQuestMapData& data) {
    const int last = static_cast<int>(data.milestones.size()) - 1;
    // The inner max keeps the upper bound at 0 for an empty ladder, as std::clamp needs low <=
    // high. The result is then 0 but not a valid index, so Need tests for an empty ladder first.
    return std::clamp(state.currentMilestone, 0, std::max(last, 0));
}

int SideQuestPass::Need(const SideQuestState& state, const SideQuestMapData& data) {
    if (data.milestones.empty()) return 0;
    return data.milestones[static_cast<std::size_t>(ShownMilestone(state, data))].point - state.progress;
}

// Does not test IsMet; the caller does that first, as CompleteAllQuest does.
bool SideQuestPass::ClaimTask(SideQuestState& state, const SideQuestMapData& data, std::size_t k) {
    SideQuestElementState* task = TaskState(state, data, k);
    if (task == nullptr || task->hasReceiveReward) return false;
    task->hasReceiveReward = true;
    state.currentPoint += Points(data.quests[k]);
    return true;
}

// Does one step a call, so a large sum takes several. With a milestone of 100, progress 40 and 75
// points, the need is 60: the call passes the milestone and leaves 15, and the next call puts
// those 15 into progress if the following milestone needs more.
SideQuestPass::Step SideQuestPass::MilestoneStep(SideQuestState& state, const SideQuestMapData& data) {
    if (state.currentPoint <= 0 || data.milestones.empty() || IsLadderFull(state, data)) return Step::None;
    const int need = Need(state, data);
    if (state.currentPoint < need) {
        state.progress += state.currentPoint;
        state.currentPoint = 0;
        return Step::Progressed;
    }
    state.currentPoint -= need;
    ++state.currentMilestone;
    // On a full ladder progress rests at the last milestone's point, so Need gives 0.
    state.progress = IsLadderFull(state, data) ? data.milestones.back().point : 0;
    return Step::Passed;
}

void SideQuestPass::CompleteAllQuest(SideQuestState& state, const SideQuestMapData& data) {
    for (std::size_t k = 0; k < data.quests.size(); ++k) {
        const SideQuestElementState* task = TaskState(state, data, k);
        if (task != nullptr && IsMet(data.quests[k], *task)) ClaimTask(state, data, k);
    }
    // Milestones pass in order: one the points do not reach holds back every later one.
    const int count = static_cast<int>(data.milestones.size());
    bool first = true;
    while (state.currentMilestone >= 0 && state.currentMilestone < count) {
        const int point = data.milestones[static_cast<std::size_t>(state.currentMilestone)].point;
        // Saved progress counts only towards the milestone in hand. With points 100 and 50,
        // progress 40 and 120 claimed, the needs are 60 and 50, so both pass and 10 stay in
        // currentPoint.
        const int need = first ? point - state.progress : point;
        if (state.currentPoint < need) break;
        state.currentPoint -= need;
        state.progress = 0;
        ++state.currentMilestone;
        first = false;
    }
}

std::vector<SideQuestNotedReward>
SideQuestPass::UnclaimedRewards(const SideQuestState& state, const SideQuestMapData& data, bool premium) {
    std::vector<SideQuestNotedReward> noted;
    const int count = static_cast<int>(data.milestones.size());
    // Caps the count at the ladder's size; a negative currentMilestone leaves both loops empty.
    const int reached = std::min(count, state.currentMilestone);
    for (int i = 0; i < reached; ++i) {
        const SideQuestRewardData& reward = data.milestones[static_cast<std::size_t>(i)].rewardNormal;
        if (!reward.id.empty() && !IsClaimed(state, i)) noted.push_back({reward.id, reward.quantity, false});
    }
    if (!premium) return noted;
    for (int i = 0; i < reached; ++i) {
        const SideQuestRewardData& reward = data.milestones[static_cast<std::size_t>(i)].rewardPremium;
        if (!reward.id.empty() && !IsClaimed(state, i + PREMIUM_INDEX))
            noted.push_back({reward.id, reward.quantity, true});
    }
    return noted;
}

} // namespace game
