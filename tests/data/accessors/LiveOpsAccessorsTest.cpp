// The live-operation and tutorial accessors: ranking events, growth fund, purchases, piggy bank, wishing
// tree, tutorials and dialogs; each change saved and read back from the files.
#include "AccessorFixture.h"

#include "data/records/saved/EventState.h"

using namespace game;

namespace {

class LiveOpsAccessors : public testsupport::AccessorFixture {
protected:
    static EventState Event(const std::string& id, const std::string& triggerPoint, int score) {
        EventState state;
        state.id = id;
        state.triggerPoint = triggerPoint;
        state.score = score;
        return state;
    }
    // Both marks are cleared right before the call under test, so that a later MarkedWithIsland
    // speaks for that call and not for earlier changes.
    void ClearSaveMarks() { controller->shouldSave = controller->shouldSaveMap = false; }
    // Both marks are required: the player's record and the island are saved separately, and one
    // mark alone does not count.
    bool MarkedWithIsland() const { return controller->shouldSave && controller->shouldSaveMap; }
};

TEST_F(LiveOpsAccessors, EventsRunByTriggerPointAndClaimEachMilestoneOnce) {
    Boot();
    EXPECT_EQ(DataWrapperEvent::GetEventState("level7"), nullptr);
    DataWrapperEvent::StartEvent(Event("e1", "level7", 120));
    DataWrapperEvent::StartEvent(Event("e2", "level8", 40));
    ASSERT_NE(DataWrapperEvent::GetEventState("level7"), nullptr);
    EXPECT_EQ(DataWrapperEvent::GetEventState("level7")->id, "e1");
    EXPECT_EQ(DataWrapperEvent::GetActiveEvents().size(), 2u);

    // The arguments are the trigger point, the score the milestone needs and its index. Here 40 is
    // below 100, so nothing is claimed.
    DataWrapperEvent::ClaimEventMileStone("level8", 100, 0);
    EXPECT_TRUE(DataWrapperEvent::GetEventState("level8")->rewardsClaimed.empty())
        << "the score is below the milestone";
    DataWrapperEvent::ClaimEventMileStone("level7", 100, 0);
    DataWrapperEvent::ClaimEventMileStone("level7", 100, 0);
    // A score equal to the need is enough: 120 reaches 120. The repeated claim of index 0 just
    // above adds no second entry.
    DataWrapperEvent::ClaimEventMileStone("level7", 120, 1);
    EXPECT_EQ(DataWrapperEvent::GetEventState("level7")->rewardsClaimed, (std::vector<int>{0, 1}));
    // Saving must come before the reload check, since the state is read back from the files.
    Save();
    ExpectReloadGivesSameState();

    // A trigger point can carry several events at once. This makes three running, and completing
    // level7 ends e1 and e3 together, which leaves e2 as the one still active.
    DataWrapperEvent::StartEvent(Event("e3", "level7", 0));
    DataWrapperEvent::CompleteEvent("level7");
    EXPECT_EQ(DataWrapperEvent::GetEventState("level7"), nullptr)
        << "every running event of the trigger point ends";
    EXPECT_TRUE(DataWrapperEvent::IsEventCompleted("level7"));
    EXPECT_FALSE(DataWrapperEvent::IsEventCompleted("level8"));
    EXPECT_EQ(DataWrapperEvent::GetActiveEvents().size(), 1u);
    Save();
    ExpectReloadGivesSameState();
}

TEST_F(LiveOpsAccessors, GrowthFundClaimsAndPurchasesAreListedAsTheyCome) {
    Boot();
    DataWrapperGrowthPack::ClaimPack(2);
    // Claims are appended without a check for repeats, so the total counts calls and not different
    // packs. A caller that wants one claim per pack has to ask HasClaimedPack first.
    DataWrapperGrowthPack::ClaimPack(2);
    EXPECT_TRUE(DataWrapperGrowthPack::HasClaimedPack(2));
    EXPECT_FALSE(DataWrapperGrowthPack::HasClaimedPack(1));
    EXPECT_EQ(DataWrapperGrowthPack::TotalPackClaimed(), 2);

    EXPECT_FALSE(DataWrapperIAP::HasBoughtIAP());
    EXPECT_EQ(DataWrapperIAP::GetTotalIAPBought(), 0.0f);
    // Shipped tiers: "piggy_bank" 2.99, "shop_gem_1" 0.99.
    DataWrapperIAP::BuyIAP("piggy_bank");
    DataWrapperIAP::BuyIAP("piggy_bank");
    DataWrapperIAP::BuyIAP("shop_gem_1");
    EXPECT_TRUE(DataWrapperIAP::HasBoughtIAP());
    EXPECT_TRUE(DataWrapperIAP::HasBoughtPack("piggy_bank"));
    EXPECT_FALSE(DataWrapperIAP::HasBoughtPack("pre_order"));
    // The total is the sum over the list of purchases, with a repeated name counted each time:
    // 2.99 + 2.99 + 0.99 = 6.97. Float sums are not exact, hence the tolerance.
    EXPECT_NEAR(DataWrapperIAP::GetTotalIAPBought(), 2.99f + 2.99f + 0.99f, 1e-4);
    DataWrapperIAP::BuyIAP("retired_pack");
    EXPECT_NEAR(DataWrapperIAP::GetTotalIAPBought(), 2.99f + 2.99f + 0.99f, 1e-4)
        << "a name without a price counts 0";
    EXPECT_TRUE(log.Contains("No pack names retired_pack"));
    Save();
    ExpectReloadGivesSameState();
}

TEST_F(LiveOpsAccessors, ThePiggyTargetComesOnceFromItsPackAndEveryReadMarksTheState) {
    Boot();
    // Progress 0 already reaches target 0, so the bank reads as full until the target has been
    // fetched. HasPiggyMax does not fetch it, which makes the order of these calls matter.
    EXPECT_TRUE(DataWrapperPiggy::HasPiggyMax()) << "a bare bank has target 0";
    ClearSaveMarks();
    // The first read copies the pack's first amount into the saved state, so this getter writes
    // and marks for saving. With the target at 300 and progress at 0, the bank is no longer full.
    EXPECT_EQ(DataWrapperPiggy::GetPiggyTarget(), packs->GetPackByName("piggy_bank")->amounts.front());
    EXPECT_TRUE(MarkedWithIsland());
    EXPECT_FALSE(DataWrapperPiggy::HasPiggyMax());

    DataWrapperPiggy::SetPiggyProgress(120);
    DataWrapperPiggy::SetHasShowTut(true);
    DataWrapperPiggy::SetPiggyFullTimeStamp(11);
    DataWrapperPiggy::SetPiggyHideTimeStamp(22);
    // The pack now offers 999, but a target that is already stored wins. A change of the shipped
    // amount does not move the goal of a bank in progress.
    packs->packs.packs.front().amounts = {999};
    // The setters above may have left marks, so they are cleared again to show that the read alone
    // sets both.
    ClearSaveMarks();
    EXPECT_EQ(DataWrapperPiggy::GetPiggyTarget(), 300) << "the target is set once";
    EXPECT_TRUE(MarkedWithIsland());
    EXPECT_EQ(DataWrapperPiggy::PiggyProgress(), 120);
    EXPECT_TRUE(DataWrapperPiggy::HasShowTut());
    EXPECT_EQ(DataWrapperPiggy::GetPiggyFullTimeStamp(), 11);
    EXPECT_EQ(DataWrapperPiggy::GetPiggyHideTimeStamp(), 22);
    Save();
    ExpectReloadGivesSameState();
}

TEST_F(LiveOpsAccessors, WithoutThePiggyPackTheTargetStaysZeroAndTheLogSaysWhy) {
    Boot();
    // The packs are removed after the boot and before the first read of the target, because a
    // target fetched earlier would be kept.
    packs->packs.packs.clear();
    EXPECT_EQ(DataWrapperPiggy::GetPiggyTarget(), 0);
    EXPECT_TRUE(log.Contains("the pack piggy_bank does not exist"));
}

TEST_F(LiveOpsAccessors, TheWishingTreeIsMarkedForSavingWhenItStarts) {
    Boot();
    ClearSaveMarks();
    DataWrapperWishingTree::InitWishingTree();
    // Starting the tree must set both marks by itself, before either setter below has run.
    EXPECT_TRUE(MarkedWithIsland());
    DataWrapperWishingTree::SetHasShowTut(true);
    DataWrapperWishingTree::SetHasWatchAds(true);
    EXPECT_TRUE(DataWrapperWishingTree::HasShowTut());
    EXPECT_TRUE(DataWrapperWishingTree::HasWatchAds());
    Save();
    ExpectReloadGivesSameState();
}

TEST_F(LiveOpsAccessors, TutorialsOnceDialogsAsTheyComeAndPassiveTutorialsAnnouncedTheFirstTime) {
    Boot();
    Listen(ZelMessageType::OnCompletePassiveTutorial);
    Data().isPlayingTutorial = true;
    DataWrapperTutorialDialog::CompleteTutorial("tt_energy");
    // The flag is raised again so that the check below tests the second call. A repeated
    // completion adds no entry but must still end the playing state, or the game would stay in a
    // tutorial.
    Data().isPlayingTutorial = true;
    DataWrapperTutorialDialog::CompleteTutorial("tt_energy");
    EXPECT_EQ(Data().tutorials, std::vector<std::string>{"tt_energy"});
    EXPECT_FALSE(Data().isPlayingTutorial);
    EXPECT_TRUE(DataWrapperTutorialDialog::HasTutorialPlayed("tt_energy"));

    DataWrapperTutorialDialog::CompleteDialog("d_energy");
    EXPECT_TRUE(DataWrapperTutorialDialog::HasDialogPlayed("d_energy"));
    DataWrapperTutorialDialog::CompleteDialog("d_energy");
    // Dialogs are appended each time they finish, so the same id stands in the list twice, unlike
    // a tutorial.
    EXPECT_EQ(DataWrapperTutorialDialog::GetAllDialogs().size(), 2u);

    DataWrapperTutorialDialog::CompletePassiveTutorial(4);
    DataWrapperTutorialDialog::CompletePassiveTutorial(4);
    // The second completion of 4 finds it already recorded and sends nothing, so listeners can
    // treat the message as a first-time event.
    EXPECT_EQ(recorder.Count(ZelMessageType::OnCompletePassiveTutorial), 1u);
    EXPECT_EQ(recorder.received[0].Payload<ZelMessageType::OnCompletePassiveTutorial>().id, 4);
    EXPECT_TRUE(DataWrapperTutorialDialog::IsPassiveTutorialCompleted(4));
    EXPECT_FALSE(DataWrapperTutorialDialog::IsPassiveTutorialCompleted(5));
    Save();
    ExpectReloadGivesSameState();
}

} // namespace
