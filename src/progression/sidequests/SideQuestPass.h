// The rules of an island's side-quest pass on its saved state and its sheet: task progress and claims,
// points into milestones, reward indices, the red-dot tests, completion and the settlement at expiry. The
// icon, the panel and the milestone buttons all ask these; none of them keeps a rule of its own.
#pragma once

#include "data/records/saved/SideQuestState.h"
#include "data/records/sheets/SideQuestMapData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// A reward granted by the settlement, as the reward summary lists it.
struct SideQuestNotedReward {
    std::string id;
    int quantity = 0;
    bool isPremium = false;

    bool operator==(const SideQuestNotedReward&) const = default;
};

struct SideQuestPass {
    // Reward index of milestone i: i for its normal reward, i + PREMIUM_INDEX for its premium reward.
    static constexpr int PREMIUM_INDEX = 1000;
    // Stamps once counted from 2000-01-01 lie strictly between these; they move by OLD_STAMP_SHIFT.
    static constexpr int32_t OLD_STAMP_LOW = 700000000;
    static constexpr int32_t OLD_STAMP_SHIFT = 946684800;

    // Unix seconds at which the pass ends: initTimeStamp + lifeTime hours.
    static int64_t EndTime(const SideQuestState& state, const SideQuestMapData& data);
    // Moves a stamp counted from 2000-01-01 to Unix seconds; whether it moved.
    static bool NormalizeStamp(SideQuestState& state);

    // The amount the task's first requirement asks for (0 without a requirement) and the points its claim
    // adds (0 without a reward row).
    static int RequirementAmount(const QuestData& task);
    static int Points(const QuestData& task);
    static const std::string& PointIcon(const SideQuestMapData& data);
    // The saved state of task k of the sheet: the entry at k when it names the task, else the entry of the
    // task's id; none when the line has no entry for it (a task added to the sheet after the pass began).
    static SideQuestElementState* TaskState(SideQuestState& state, const SideQuestMapData& data,
                                            std::size_t k);
    static bool IsMet(const QuestData& task, const SideQuestElementState& state);

    // Red-dot tests, in the order the dot asks them: a met task not claimed yet; a reached normal reward not
    // claimed (the scan stops at the first milestone without one); with the premium track, a reached
    // premium reward not claimed.
    static bool HasTaskToClaim(SideQuestState& state, const SideQuestMapData& data);
    static bool HasRewardToClaim(const SideQuestState& state, const SideQuestMapData& data, bool premium);

    static bool IsClaimed(const SideQuestState& state, int index);
    static bool IsReached(const SideQuestState& state, int milestone) {
        return milestone < state.currentMilestone;
    }
    static bool IsLadderFull(const SideQuestState& state, const SideQuestMapData& data);
    // Every reward once claimed: one per milestone with a normal reward, and one premium per milestone.
    static int CompletionTarget(const SideQuestMapData& data);
    static bool IsEveryRewardClaimed(const SideQuestState& state, const SideQuestMapData& data);

    // The milestone being filled as the panel shows it: currentMilestone clamped to the ladder.
    static int ShownMilestone(const SideQuestState& state, const SideQuestMapData& data);
    // Points still missing to pass the milestone shown.
    static int Need(const SideQuestState& state, const SideQuestMapData& data);

    // A claim of task k: its points join currentPoint and it is marked received. False (nothing changes)
    // for a task without state or already claimed.
    static bool ClaimTask(SideQuestState& state, const SideQuestMapData& data, std::size_t k);

    enum class Step { None, Progressed, Passed };
    // One milestone step of claimed points: they either fill the milestone shown in part, or pass it (the
    // need is taken from currentPoint and currentMilestone moves on). A full ladder converts nothing: what
    // is left stays in currentPoint.
    static Step MilestoneStep(SideQuestState& state, const SideQuestMapData& data);

    // The settlement at expiry, before the grants: met tasks not claimed are claimed, then milestones are
    // passed in order while the points reach them.
    static void CompleteAllQuest(SideQuestState& state, const SideQuestMapData& data);
    // The reached rewards that were never claimed, normal ones first, premium ones only with the track.
    static std::vector<SideQuestNotedReward> UnclaimedRewards(const SideQuestState& state,
                                                              const SideQuestMapData& data, bool premium);
};

} // namespace game
