// The pass's rules on a saved pass and its sheet: the settlement's walk up the ladder, the milestone step,
// the red-dot tests and the completion target, old stamps and the two countdown texts.
#include "progression/sidequests/SideQuestPass.h"
#include "SideQuestFixture.h"
#include "engine/serial/JsonRecord.h"
#include "progression/sidequests/SideQuestIcon.h"
#include "progression/sidequests/SideQuestPanel.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// Checks the rules of the pass as plain functions on a state and a sheet, with no island loaded.
// Sheet parses the JSON text and Fresh builds a state with one entry per task in sheet order, so
// that quests[i] belongs to the sheet's i-th task. The tests then set points, progress and claims
// directly, call one rule and compare the state it leaves. Sheet reports a parse failure with
// EXPECT, since an ASSERT cannot be used in a function that returns a value.
SideQuestMapData Sheet(const char* text = testsupport::kPassSheet) {
    auto sheet = engine::JsonRecord::FromJson<SideQuestMapData>(text);
    EXPECT_TRUE(sheet.has_value());
    return sheet.value_or(SideQuestMapData{});
}

SideQuestState Fresh(const SideQuestMapData& data) {
    SideQuestState state;
    state.mapId = data.mapId;
    for (const QuestData& task : data.quests)
        state.quests.emplace_back(task.id);
    return state;
}

} // namespace

TEST(SideQuestPass, TheSettlementPassesMilestonesInOrderAndKeepsWhatDoesNotReach) {
    SideQuestMapData data = Sheet();
    data.milestones[1].point = 10;
    // Milestone 2 is made cheaper than milestone 1: 3 points would cover its 2, so a walk that
    // skipped over an unreached milestone would show.
    data.milestones[2].point = 2;
    {
        SCOPED_TRACE("3 points cannot pass milestone 1, so milestone 2 is not passed either");
        SideQuestState state = Fresh(data);
        state.currentPoint = 3;
        SideQuestPass::CompleteAllQuest(state, data);
        EXPECT_EQ(state.currentMilestone, 1);
        EXPECT_EQ(state.currentPoint, 3);
        EXPECT_EQ(state.progress, 0);
    }
    {
        SCOPED_TRACE("met tasks are claimed first; the first milestone counts its progress");
        SideQuestState state = Fresh(data);
        state.progress = 4;
        state.quests[0].progress = 2; // 3 points
        state.quests[1].progress = 5; // 4 points
        state.quests[2].progress = 0; // not met
        state.quests[3].progress = 2;
        // Counted again, these 2 points would be left over in currentPoint, where the test expects
        // 0.
        state.quests[3].hasReceiveReward = true; // claimed before: its 2 points are already counted
        state.currentPoint = 1;
        SideQuestPass::CompleteAllQuest(state, data);
        // 8 points: 6 pass milestone 1, 2 pass milestone 2, milestone 3 needs 5.
        EXPECT_EQ(state.currentMilestone, 3);
        EXPECT_EQ(state.currentPoint, 0);
        EXPECT_EQ(state.progress, 0);
        EXPECT_TRUE(state.quests[0].hasReceiveReward);
        EXPECT_TRUE(state.quests[1].hasReceiveReward);
        EXPECT_FALSE(state.quests[2].hasReceiveReward);
    }
}

TEST(SideQuestPass, AMilestoneStepFillsOrPassesAndAFullLadderConvertsNothing) {
    const SideQuestMapData data = Sheet(); // points 0, 10, 6, 5
    struct Case {
        const char* what;
        int milestone, progress, points;
        SideQuestPass::Step step;
        int milestoneAfter, progressAfter, pointsAfter;
    };
    // A passing step spends only what the bar lacks. In the third row the bar has 5 of 10, so 5 of
    // the 7 points go and 2 stay. On the last milestone 1 of 5 is filled, 4 of the 9 go and 5
    // stay, and progress remains 5 instead of restarting at 0.
    const Case cases[] = {
        {"short of the need: the bar fills in part", 1, 2, 3, SideQuestPass::Step::Progressed, 1, 5, 0},
        {"the need met exactly", 1, 4, 6, SideQuestPass::Step::Passed, 2, 0, 0},
        {"past the need: the rest waits for the next step", 1, 5, 7, SideQuestPass::Step::Passed, 2, 0, 2},
        {"the last milestone passed: the bar stays full", 3, 1, 9, SideQuestPass::Step::Passed, 4, 5, 5},
        {"a full ladder keeps the points", 4, 5, 7, SideQuestPass::Step::None, 4, 5, 7},
        {"no points", 1, 3, 0, SideQuestPass::Step::None, 1, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SideQuestState state = Fresh(data);
        state.currentMilestone = c.milestone;
        state.progress = c.progress;
        state.currentPoint = c.points;
        // One call passes at most one milestone, even when the points left would reach further.
        EXPECT_EQ(SideQuestPass::MilestoneStep(state, data), c.step);
        EXPECT_EQ(state.currentMilestone, c.milestoneAfter);
        EXPECT_EQ(state.progress, c.progressAfter);
        EXPECT_EQ(state.currentPoint, c.pointsAfter);
    }
}

TEST(SideQuestPass, PremiumRewardsCountOnlyWithThePackAndAMilestoneWithoutANormalRewardStopsTheScan) {
    const SideQuestMapData data = Sheet(); // milestone 2 has no normal reward
    SideQuestState state = Fresh(data);
    state.currentMilestone = 4;
    state.rewardReceived = {0, 1};
    EXPECT_FALSE(SideQuestPass::HasRewardToClaim(state, data, false))
        << "milestone 3's normal reward lies past milestone 2, which has none";
    EXPECT_TRUE(SideQuestPass::HasRewardToClaim(state, data, true));

    const auto without = SideQuestPass::UnclaimedRewards(state, data, false);
    // The list does not stop at milestone 2 as the scan above does: milestone 3's normal reward is
    // found here, although HasRewardToClaim said there was none.
    ASSERT_EQ(without.size(), 1u);
    EXPECT_EQ(without[0], (SideQuestNotedReward{"ss_000", 4, false}));
    const auto with = SideQuestPass::UnclaimedRewards(state, data, true);
    // The one normal reward comes first, followed by the four premium ones from milestone 0 on.
    ASSERT_EQ(with.size(), 5u);
    EXPECT_EQ(with[1], (SideQuestNotedReward{"ss_001", 1, true}));

    // Three normal rewards and four premium ones.
    EXPECT_EQ(SideQuestPass::CompletionTarget(data), 7);
    // Seven entries, as many as the target, but 1002 stands twice, so only six different sides are
    // claimed. Comparing the list's length with the target would wrongly pass.
    state.rewardReceived = {0, 1, 3, 1000, 1001, 1002, 1002};
    EXPECT_FALSE(SideQuestPass::IsEveryRewardClaimed(state, data)) << "a repeated index counts once";
    state.rewardReceived.push_back(1003);
    EXPECT_TRUE(SideQuestPass::IsEveryRewardClaimed(state, data));
}

TEST(SideQuestPass, StampsCountedFrom2000MoveToUnixSeconds) {
    // The two epochs lie 946684800 seconds apart. Only stamps above 700000000 and below that
    // distance are moved, so 700000001 becomes 1646684801. A moved stamp lies above the range, and
    // a second call would leave it alone.
    const std::pair<int32_t, int32_t> cases[] = {{700000000, 700000000},   {700000001, 1646684801},
                                                 {946684799, 1893369599},  {946684800, 946684800},
                                                 {1767225600, 1767225600}, {0, 0}};
    for (const auto& [stamp, expected] : cases) {
        SCOPED_TRACE(stamp);
        SideQuestState state;
        state.initTimeStamp = stamp;
        // The return value says whether the stamp was changed.
        EXPECT_EQ(SideQuestPass::NormalizeStamp(state), stamp != expected);
        EXPECT_EQ(state.initTimeStamp, expected);
    }
}

TEST(SideQuestPass, CountdownTextsTurnRedBelowTwoDaysAndShowSecondsOnTheLastDay) {
    constexpr int64_t hour = 3600;
    constexpr int64_t day = 24 * hour;
    // Exactly two days is still black and one second less is red. Parts of an hour are cut off,
    // not rounded, so 59 seconds read 0d00h.
    const std::pair<int64_t, const char*> icon[] = {{day + 5 * hour, "<color=#E42923>1d05h</color>"},
                                                    {2 * day, "<color=#000000>2d00h</color>"},
                                                    {2 * day - 1, "<color=#E42923>1d23h</color>"},
                                                    {59, "<color=#E42923>0d00h</color>"}};
    for (const auto& [remaining, text] : icon)
        EXPECT_EQ(SideQuestIcon::CountdownText(remaining), text) << remaining;
    // With days left the seconds are dropped; on the last day the days go and seconds appear. The
    // leading number is not padded, the ones after it have two digits.
    const std::pair<int64_t, const char*> panel[] = {{3 * day + 4 * hour + 5 * 60 + 6, "3d 04h 05m"},
                                                     {4 * hour + 5 * 60 + 6, "4h 05m 06s"},
                                                     {9, "0h 00m 09s"}};
    for (const auto& [remaining, text] : panel)
        EXPECT_EQ(SideQuestPanel::CountdownText(remaining), text) << remaining;
}
