// The pass on the island: the trackers, the icon's settlement of an expired pass, the panel's opening on
// the first met task, its progress routine, closing mid-way, the premium purchase, a full ladder, and the
// milestone claims with their pass analytics.
#include "SideQuestFixture.h"
#include "core/clock/TimeManager.h"
#include "data/accessors/offers/DataWrapperIAP.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "engine/io/PlayerPrefs.h"
#include "progression/sidequests/SideQuestListener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace game;
using Type = ZelMessageType;

namespace {

// Plays the pass on a loaded island through bus messages and taps, and reads the outcome from the
// saved pass, the item counts, the icon and the panel. The island tests boot with a pass, shape
// its saved state, and only then load the island, because an expired pass is settled during that
// load. Points travel in two stages: claiming a task puts them in currentPoint, and the open
// panel's routine moves them into progress and milestones as engine time runs. SetNow moves the
// wall clock, while Frames and RunSeconds step the engine.
class SideQuestOnIsland : public testsupport::SideQuestFixture {
protected:
    int Count(Type type) const { return static_cast<int>(recorder.Count(type)); }
    static int Item(const char* id) { return DataWrapperItem::GetItem(id); }
};

} // namespace

TEST_F(SideQuestOnIsland, TrackersCountTheirMessagesRefundsIncludedAndAnnounceOnlyAmountsOfOneOrMore) {
    BootWithPass();
    // The first-time announcement is heard elsewhere; here it is not the subject.
    engine::PlayerPrefs::SetInt(std::string(SideQuestListener::FIRST_TIME_PREF) + "3", 1);
    LoadIsland();
    ASSERT_EQ(Icon()->Listeners().size(), 5u) << "one tracker per task on the island being played";
    Listen(Type::OnProgressSideQuest);
    struct Case {
        const char* what;
        Message message;
        const char* task;
        int progress;
        int announced;
    };
    // The rows run in order on one pass, so progress carries over. The second row expects 1
    // because the first left it there, and the row with amount 0 expects the 3 of the refund
    // before it.
    const Case cases[] = {
        {"mining counts one", Message::Of<Type::OnMiningResource>({.id = "m_01", .cell = std::nullopt}),
         "sq3_01", 1, 1},
        {"another id counts nothing",
         Message::Of<Type::OnMiningResource>({.id = "m_02", .cell = std::nullopt}), "sq3_01", 1, 0},
        {"a refund counts toward collecting",
         Message::Of<Type::OnReceiveItem>({.id = "m_03", .amount = 3, .isRemove = true}), "sq3_02", 3, 1},
        {"an amount of 0 counts silently",
         Message::Of<Type::OnReceiveItem>({.id = "m_03", .amount = 0, .isRemove = false}), "sq3_02", 3, 0},
        {"building sets the level",
         Message::Of<Type::OnBuildHouse>({.id = "b_07", .level = 2, .building = nullptr}), "sq3_03", 2, 1},
        {"crafting adds the amount", Message::Of<Type::OnStartCrafting>({.id = "t_04", .amount = 2}),
         "sq3_04", 2, 1},
        {"using adds the amount", Message::Of<Type::OnConsumeItem>({.id = "p_01", .amount = 1}), "sq3_05", 1,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each row so that the count and received[0] belong to this message alone; the
        // second row would otherwise still see the first row's announcement.
        recorder.received.clear();
        bus->SendMessage(c.message);
        const SideQuestElementState* state = DataWrapperQuest::GetSideQuestElementState(c.task);
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->progress, c.progress);
        // An ASSERT, because received[0] is read next and must exist.
        ASSERT_EQ(Count(Type::OnProgressSideQuest), c.announced);
        if (c.announced > 0) {
            EXPECT_EQ(recorder.received[0].Payload<Type::OnProgressSideQuest>().id, c.task);
        }
    }
}

TEST_F(SideQuestOnIsland, TheFirstTaskToMeetItsRequirementOpensThePanelOnce) {
    BootWithPass();
    LoadIsland();
    ASSERT_NE(Panel(), nullptr);
    EXPECT_FALSE(Panel()->gameObject()->activeSelf()) << "made hidden";
    Listen(Type::OnSideQuestReachRequirementFirstTime);
    bus->SendMessage(Message::Of<Type::OnMiningResource>({.id = "m_01", .cell = std::nullopt}));
    EXPECT_FALSE(Panel()->gameObject()->activeSelf()) << "1 of 2";
    // The same message again brings sq3_01 to 2 of 2, the step that opens the panel.
    bus->SendMessage(Message::Of<Type::OnMiningResource>({.id = "m_01", .cell = std::nullopt}));
    EXPECT_TRUE(Panel()->gameObject()->activeSelf());
    EXPECT_EQ(Count(Type::OnSideQuestReachRequirementFirstTime), 1);
    EXPECT_TRUE(Active(Icon()->noti)) << "a met task lights the icon's dot";

    Panel()->OnClickClose();
    engine.RunSeconds(1);
    // Must hold before the next message goes out, or the check below could not tell a reopened
    // panel from one that never closed.
    ASSERT_FALSE(Panel()->gameObject()->activeSelf());
    // Five at once meet sq3_02 in a single message, so this is a second task reaching its
    // requirement.
    bus->SendMessage(Message::Of<Type::OnReceiveItem>({.id = "m_03", .amount = 5, .isRemove = false}));
    EXPECT_FALSE(Panel()->gameObject()->activeSelf()) << "a later task does not open it again";
    EXPECT_EQ(Count(Type::OnSideQuestReachRequirementFirstTime), 1);
}

TEST_F(SideQuestOnIsland, APassThatEndedWhileTheGameWasClosedIsSettledAtTheIconsStart) {
    BootWithPass();
    // Started 73 hours ago with a lifetime of 72: tasks 1 to 3 met (10 points) and not claimed, milestone 0's
    // normal reward claimed before.
    Pass().initTimeStamp = TimeManager::UnixTimeNow() - 73 * 3600;
    // The three tasks are worth 3, 4 and 3 points, exactly the 10 that milestone 1 needs, so the
    // settlement ends on milestone 2 with nothing left over.
    Progress("sq3_01", 2);
    Progress("sq3_02", 5);
    Progress("sq3_03", 1);
    Pass().rewardReceived = {0};
    // Both counts are taken before LoadIsland, since the settlement grants its rewards during the
    // load and a later reading would already include them.
    const int coins = Item("ss_003");
    const int gems = Item("ss_001");
    LoadIsland();

    EXPECT_TRUE(Pass().completed);
    EXPECT_EQ(Pass().currentMilestone, 2) << "the 10 points passed milestone 1";
    EXPECT_EQ(Pass().currentPoint, 0);
    for (const char* id : {"sq3_01", "sq3_02", "sq3_03"})
        EXPECT_TRUE(std::find_if(Pass().quests.begin(), Pass().quests.end(),
                                 [id](const SideQuestElementState& s) { return s.id == id; })
                        ->hasReceiveReward)
            << id;
    EXPECT_EQ(Item("ss_003"), coins + 10) << "milestone 1's normal reward; milestone 0's was claimed";
    EXPECT_EQ(Item("ss_001"), gems) << "without the premium pack no premium reward";
    EXPECT_FALSE(Icon()->gameObject()->activeSelf());
    EXPECT_EQ(Panel(), nullptr) << "a settled pass makes no panel";

    // The summary is held by the icon and stays reachable although the icon's own object has just
    // been switched off.
    SideQuestRewardPanel* summary = Icon()->rewardPanel.Get();
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->gameObject()->activeSelf());
    // One row only: milestone 0's normal reward was claimed before and the premium track is
    // closed. It is an ASSERT because elements[0] is read next.
    ASSERT_EQ(summary->elements.size(), 1u);
    EXPECT_EQ(summary->elements[0].Get()->ItemId(), "ss_003");
    summary->OnClickClose();
    engine.RunSeconds(1);
    EXPECT_FALSE(summary->gameObject()->activeSelf());
    EXPECT_EQ(Item("ss_003"), coins + 10) << "closing grants nothing more";
}

TEST_F(SideQuestOnIsland, APassRunningOutWhilePlayedIsSettledWhenItsCountdownEnds) {
    BootWithPass();
    // A start 72 hours ago plus 30 seconds leaves 30 seconds of the lifetime, so the pass is still
    // live at the load and gets its panel.
    Pass().initTimeStamp = TimeManager::UnixTimeNow() - 72 * 3600 + 30;
    Pass().currentPoint = 10;
    LoadIsland();
    ASSERT_NE(Panel(), nullptr);
    EXPECT_EQ(Shown(Icon()->textCountDown), "<color=#E42923>0d00h</color>") << "30 s left";
    // 31 seconds on is one second past the end. The engine must then run for the countdown to
    // notice, as moving the wall clock alone executes nothing.
    SetNow(TimeManager::UnixTimeNow() + 31);
    engine.RunSeconds(1.5);
    EXPECT_TRUE(Pass().completed);
    EXPECT_EQ(Pass().currentMilestone, 2);
    // The digits match those shown with 30 s left, so the missing colour tag is what tells an
    // ended pass from one in its last hour.
    EXPECT_EQ(Shown(Icon()->textCountDown), "0d00h");
    EXPECT_FALSE(Icon()->gameObject()->activeSelf());
    ASSERT_NE(Icon()->rewardPanel.Get(), nullptr);
    EXPECT_EQ(Icon()->rewardPanel.Get()->elements.size(), 2u) << "milestones 0 and 1, normal track";
}

TEST_F(SideQuestOnIsland, WithThePremiumPackTheSettlementGrantsBothTracksAndListsNormalRowsFirst) {
    BootWithPass();
    // Bought before the load, so that the settlement already finds the premium track open.
    DataWrapperIAP::BuyIAP(testsupport::kPremiumPack);
    Pass().initTimeStamp = TimeManager::UnixTimeNow() - 73 * 3600;
    Pass().currentPoint = 10; // claimed before: passes milestone 1
    Pass().rewardReceived = {0};
    const int coins = Item("ss_003");
    const int gems = Item("ss_001");
    LoadIsland();

    EXPECT_EQ(Item("ss_003"), coins + 10);
    EXPECT_EQ(Item("ss_001"), gems + 1 + 2) << "milestones 0 and 1 on the premium track";
    SideQuestRewardPanel* summary = Icon()->rewardPanel.Get();
    ASSERT_NE(summary, nullptr);
    std::vector<std::string> rows;
    // Read from the holder's children, whose order is the order of the rows; the object's name
    // tells the track, which the item id alone would not.
    for (const auto& child : summary->rewardHolder.Get()->children())
        rows.push_back(child->name() + ":" + child->GetComponent<PopupGiftElement>()->ItemId());
    EXPECT_EQ(rows, (std::vector<std::string>{"Gift:ss_003", "PremiumGift:ss_001", "PremiumGift:ss_001"}));
    // The 1 searched for is milestone 1's normal side. Its 10 coins were granted above, yet its
    // index must stay out of rewardReceived.
    EXPECT_EQ(std::count(Pass().rewardReceived.begin(), Pass().rewardReceived.end(), 1), 0)
        << "the settlement's grants do not enter the claimed list";
}

TEST_F(SideQuestOnIsland, ClaimingSevenPointsWithFiveMissingPassesOneMilestoneAndTheBarRestartsAtTwo) {
    BootWithPass();
    Pass().progress = 5;   // milestone 1 needs 10
    Progress("sq3_01", 2); // 3 points
    Progress("sq3_02", 5); // 4 points
    LoadIsland();
    Panel()->Show("");
    Frames(1);
    EXPECT_EQ(Shown(Panel()->textProgress), "5/10");
    // The label is one above the index: currentMilestone 1 shows as 2, and 2 shows as 3 further
    // down.
    EXPECT_EQ(Shown(Panel()->textMilestone), "2");
    EXPECT_TRUE(Active(Panel()->notiTask));
    Row("sq3_01")->OnClickComplete();
    Row("sq3_02")->OnClickComplete();
    // Both claims come without a frame in between, so the 3 and 4 points are still waiting in
    // currentPoint and the bar has not moved.
    EXPECT_EQ(Pass().currentPoint, 7);
    EXPECT_FALSE(Active(Panel()->notiTask));
    Listen(Type::OnRewardProgressSideQuest);
    // The routine needs two steps: 5 of the 7 points fill 5/10 and pass milestone 1, then the
    // other 2 go into milestone 2, which needs 6. One message is expected for both steps together.
    engine.RunSeconds(4);

    EXPECT_EQ(Pass().currentMilestone, 2);
    EXPECT_EQ(Pass().progress, 2);
    EXPECT_EQ(Pass().currentPoint, 0);
    EXPECT_EQ(Count(Type::OnRewardProgressSideQuest), 1);
    EXPECT_EQ(Shown(Panel()->textProgress), "2/6");
    EXPECT_EQ(Shown(Panel()->textMilestone), "3");
    EXPECT_NEAR(Panel()->sliderProgress.Get()->value(), 2.0f / 6.0f, 1e-4);
    EXPECT_TRUE(Active(Milestone(1).iconReachMilestone));
    EXPECT_TRUE(Active(Milestone(1).normalGroup.highlight)) << "milestone 1's reward may be claimed";
    EXPECT_TRUE(Active(Panel()->notiReward));
}

TEST_F(SideQuestOnIsland, ClosingMidAnimationKeepsThePointsForTheNextOpening) {
    BootWithPass();
    Pass().currentPoint = 19; // 10 pass milestone 1, 6 milestone 2, 3 go into milestone 3
    LoadIsland();
    Panel()->Show("");
    engine.RunSeconds(0.5);
    // The state runs ahead of the whole animation: after half a second 10 of the 19 points are
    // already converted, and 9 remain for the next steps.
    EXPECT_EQ(Pass().currentMilestone, 2);
    Panel()->OnClickClose();
    // The same 5 seconds are enough to convert the rest once the panel is open again, so an
    // unchanged state here means the routine stopped and is not merely slow.
    engine.RunSeconds(5);
    EXPECT_FALSE(Panel()->gameObject()->activeSelf());
    EXPECT_EQ(Pass().currentMilestone, 2) << "nothing converts while it is closed";
    EXPECT_EQ(Pass().currentPoint, 9);

    Panel()->Show("");
    engine.RunSeconds(5);
    // The 9 points kept from the first opening split into 6 that pass milestone 2 and 3 that stay
    // as progress in milestone 3.
    EXPECT_EQ(Pass().currentMilestone, 3);
    EXPECT_EQ(Pass().progress, 3);
    EXPECT_EQ(Pass().currentPoint, 0);
}

TEST_F(SideQuestOnIsland, AFullLadderReopenedWithPointsLeftSendsNothing) {
    BootWithPass();
    // Milestones are numbered 0 to 3, so 4 means the last one is passed; progress 5 is that
    // milestone's full bar.
    Pass().currentMilestone = 4;
    Pass().progress = 5;
    Pass().currentPoint = 7;
    LoadIsland();
    Listen(Type::OnRewardProgressSideQuest);
    // Opened twice because the 7 points survive the first opening and could set the routine off
    // again at the second.
    for (int opening = 0; opening < 2; ++opening) {
        Panel()->Show("");
        engine.RunSeconds(4);
        Panel()->OnClickClose();
        engine.RunSeconds(1);
    }
    EXPECT_EQ(Count(Type::OnRewardProgressSideQuest), 0);
    EXPECT_EQ(Pass().currentMilestone, 4);
    EXPECT_EQ(Pass().currentPoint, 7);
    EXPECT_EQ(Pass().progress, 5);
}

TEST_F(SideQuestOnIsland, BuyingThePremiumPackWhileOpenUnlocksEveryPremiumSideAndLightsTheRewardDot) {
    BootWithPass();
    Pass().rewardReceived = {0}; // milestone 0 reached, its normal reward claimed: no dot yet
    LoadIsland();
    Panel()->Show("");
    Frames(1);
    EXPECT_FALSE(Active(Panel()->notiReward));
    EXPECT_FALSE(Active(Icon()->noti));
    EXPECT_TRUE(Panel()->btnBuyPack.Get()->gameObject()->activeSelf());
    // Before the purchase a premium side of a reached milestone only explains itself.
    const int gems = Item("ss_001");
    // The argument picks the side: true taps the premium reward, false the normal one.
    Milestone(0).OnClick(true);
    EXPECT_TRUE(Active(Panel()->popupInfo));
    EXPECT_EQ(Shown(Panel()->textInfo), "Buy the premium pass to unlock this reward");
    EXPECT_EQ(Item("ss_001"), gems);

    // Goes through the button's own event instead of calling BuyIAP, so the panel's wiring of the
    // purchase is tested as well.
    Panel()->btnBuyPack.Get()->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
    Frames(5);
    EXPECT_TRUE(DataWrapperIAP::HasBoughtPack(testsupport::kPremiumPack));
    // Every lock must go, also on milestones the pass has not reached yet; owning the pack and
    // reaching the milestone are separate conditions.
    for (std::size_t i = 0; i < Panel()->rewardElements.size(); ++i)
        EXPECT_FALSE(Active(Milestone(static_cast<int>(i)).iconLock)) << i;
    EXPECT_TRUE(Active(Panel()->notiReward));
    EXPECT_TRUE(Active(Panel()->panelActivated));
    EXPECT_FALSE(Panel()->btnBuyPack.Get()->gameObject()->activeSelf());
    EXPECT_TRUE(Active(Icon()->noti)) << "the icon hears the purchase too";

    Milestone(0).OnClick(true);
    EXPECT_EQ(Item("ss_001"), gems + 1) << "the same tap now claims it";
    // Claimed sides share one list: a normal side is stored as its milestone index, a premium side
    // as the index plus 1000, so 1000 is milestone 0's premium side.
    EXPECT_TRUE(SideQuestPass::IsClaimed(Pass(), 1000));
}

TEST_F(SideQuestOnIsland, ClaimsReportThePassStartAtMilestoneZeroAndItsEndAtTheLastMilestoneOncePerIsland) {
    BootWithPass();
    Pass().currentMilestone = 4; // every milestone reached
    LoadIsland();
    Panel()->Show("");
    Frames(1);
    // The island's number ends the key, which gives each island its own pair of flags.
    const std::string start = std::string(SideQuestRewardButton::LOG_START_PREF) + "3";
    const std::string end = std::string(SideQuestRewardButton::LOG_END_PREF) + "3";
    const int coins = Item("ss_003");
    // Claimed first, while both flags are still unset, so that a start report wrongly sent by a
    // middle milestone would show.
    Milestone(1).OnClick(false);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(start, 0), 0) << "milestone 1 is neither end";
    EXPECT_EQ(Item("ss_003"), coins + 10);
    Milestone(0).OnClick(false);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(start, 0), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(end, 0), 0);
    Milestone(3).OnClick(false);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(end, 0), 1);
    EXPECT_TRUE(SideQuestPass::IsClaimed(Pass(), 3));
    // A second tap on the claimed side must leave its index in the list exactly once.
    Milestone(3).OnClick(false);
    EXPECT_EQ(std::count(Pass().rewardReceived.begin(), Pass().rewardReceived.end(), 3), 1)
        << "a claimed side is not claimed twice";
    EXPECT_FALSE(Pass().completed) << "the premium rewards are still open";
}

TEST(SideQuestRewardButton, ARewardNameShowsItsCountOnlyAboveOne) {
    // An id without a translation shows its key, so the test does not depend on the shipped texts.
    EXPECT_EQ(SideQuestRewardButton::RewardName("zz_01", 1), "name_zz_01");
    EXPECT_EQ(SideQuestRewardButton::RewardName("zz_01", 3), "name_zz_01 x 3");
}
