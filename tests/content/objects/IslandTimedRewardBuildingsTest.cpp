// The timed-reward buildings on island 1: the energy building's six-hour cycle with its countdown panel
// and ready marker, the paid skip, the trade and gift buildings that drop a level on each collect, and the
// harvest building's waiting and ready skins.
#include "BuildingKindsFixture.h"
#include "data/save/PlayerPrefController.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasUpdateService.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/Text.h"
#include "engine/world2d/BoxCollider2D.h"
#include "engine/world2d/SortKey.h"
#include "objects/buildings/BuildingButton.h"
#include "objects/buildings/timed/EnergyBuilding.h"
#include "objects/buildings/timed/EnergyTradeBuilding.h"
#include "objects/buildings/timed/GiftBuilding.h"
#include "objects/buildings/timed/HarvestBuilding.h"

#include <algorithm>

using namespace game;

namespace {

// A count of "0" is a level without a reward: "b_93" pays only at level 3 and "b_95" at no level.
// These rows set the amounts that the tests expect.
constexpr const char* kRows = R"(
    {"id":"b_91","level":1,"unlockLevel":1,"reward":{"id":"ss_000","count":"10"}},
    {"id":"b_91","level":2,"unlockLevel":1,"reward":{"id":"ss_000","count":"12"}},
    {"id":"b_92","level":1,"unlockLevel":1,"reward":{"id":"ss_001","count":"5"}},
    {"id":"b_93","level":1,"unlockLevel":1,"reward":{"id":"ss_001","count":"0"}},
    {"id":"b_93","level":2,"unlockLevel":1,"reward":{"id":"ss_001","count":"0"}},
    {"id":"b_93","level":3,"unlockLevel":1,"reward":{"id":"ss_001","count":"20"}},
    {"id":"b_94","level":1,"unlockLevel":1,"reward":{"id":"m_01","count":"3"}},
    {"id":"b_95","level":1,"unlockLevel":1,"reward":{"id":"ss_000","count":"0"}},
    {"id":"b_95","level":2,"unlockLevel":1,"reward":{"id":"ss_000","count":"0"}})";

// The buildings are driven by two kinds of time. AdvanceClock shifts the clock that the collect
// stamps are compared with, while RunSeconds plays the frames in which countdown steps and delayed
// hiding happen. A wait that should visibly end often needs both.
class IslandTimedRewardBuildingsTest : public testsupport::BuildingKindsFixture {
protected:
    // Runs the base set-up first, then adds the rows, which must be there before a building is
    // placed. Listening starts here too, so the mining messages of every later tap are caught.
    void Start() {
        BuildingKindsFixture::Start();
        AddBuildingRows(kRows);
        Listen({ZelMessageType::OnMiningResource});
    }
    static std::string CountDownText(const TimedRewardBuilding& building) {
        return std::string(building.textCountDown.Get()->text);
    }
    static int32_t Now() { return TimeManager::UnixTimeNow(); }
};

TEST_F(IslandTimedRewardBuildingsTest, AnEnergyBuildingCollectsCountsDownSixHoursAndIsReadyAgain) {
    Start();
    auto* building = Place<EnergyBuilding>("b_91", BuildingKind::Energy, 1);
    ASSERT_NE(building, nullptr);
    EXPECT_TRUE(Shown(building->buttonCollectEnergy)) << "never collected: ready";
    EXPECT_FALSE(Shown(building->energyCountDownPanel));

    const int energy = DataWrapperItem::Energy();
    building->OnClick();
    EXPECT_EQ(DataWrapperItem::Energy(), energy + 10);
    // No time is run between the tap and this check, so the stamp can be compared with the present
    // second exactly.
    EXPECT_EQ(State("b_91").timeStampCollect, Now());
    // The stamp is also kept in the preferences, under the building's id followed by a fixed
    // suffix.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("b_91TimeStampCollect"), Now());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("b_91Unlock"), 1);
    EXPECT_EQ(messages.IdsOf(ZelMessageType::OnMiningResource), std::vector<std::string>{"b_91"});
    EXPECT_EQ(Achievement(AchievementType::MiningResource, "b_91"), 1);
    EXPECT_TRUE(building->IsCountingDown());
    EXPECT_TRUE(Playing(*building, BuildingObject::WORKING));
    EXPECT_EQ(CountDownText(*building), "6h00m");
    EXPECT_TRUE(Shown(building->buttonCollectEnergy)) << "the marker hides a tenth of a second later";
    // Longer than the tenth of a second for which the marker stays after a collect.
    engine.RunSeconds(0.15);
    EXPECT_FALSE(Shown(building->buttonCollectEnergy));

    // Taps during the wait grant nothing and show the countdown for three seconds from the first of them.
    building->OnClick();
    EXPECT_TRUE(Shown(building->energyCountDownPanel));
    engine.RunSeconds(1.5);
    building->OnClick();
    EXPECT_EQ(DataWrapperItem::Energy(), energy + 10);
    // The panel opened at 0 s, was tapped at 1.5 s and is checked at 3.1 s. Had the second tap
    // restarted the three seconds, it would stay until 4.5 s.
    engine.RunSeconds(1.6);
    EXPECT_FALSE(Shown(building->energyCountDownPanel)) << "a second tap does not extend the panel";

    // Six hours on: the next steps of the countdown end it.
    AdvanceClock(21600);
    // The clock jump alone does not refresh the building; these seconds let the countdown take its
    // next step and find that the time is up.
    engine.RunSeconds(2.1);
    EXPECT_FALSE(building->IsCountingDown());
    EXPECT_TRUE(Shown(building->buttonCollectEnergy));
    EXPECT_TRUE(Playing(*building, BuildingObject::IDLE));
    building->OnClick();
    EXPECT_EQ(DataWrapperItem::Energy(), energy + 20);
}

TEST_F(IslandTimedRewardBuildingsTest, TheSkipCostsTheExactPriceOrOpensTheGemOfferAndFreeFromThirtySeconds) {
    Start();
    auto* building = Place<EnergyBuilding>("b_91", BuildingKind::Energy, 1);
    building->OnClickHarvest();
    // Kept to show that a refused skip leaves the running wait as it was.
    const int32_t stamp = State("b_91").timeStampCollect;
    // A tap during the wait opens the panel and fills in the price: 72 gems for 21600 s, which
    // works out at one per 300 s.
    building->OnClick();
    ASSERT_TRUE(Shown(building->energyCountDownPanel));
    EXPECT_EQ(std::string(building->textGem.Get()->text), "72");
    EXPECT_TRUE(Shown(building->iconGem));

    // 21600 s left costs 72 gems: one short only asks for gems.
    PlayerPrefController::SetDemandIAP("default");
    DataWrapperItem::SetGem(71);
    building->OnClickComplete();
    EXPECT_EQ(DataWrapperItem::Gem(), 71);
    // The demand was set to another value beforehand, so this one must come from the refused skip.
    EXPECT_EQ(PlayerPrefController::DemandIAP(), "finish_time");
    EXPECT_EQ(State("b_91").timeStampCollect, stamp);
    EXPECT_TRUE(building->IsCountingDown());

    DataWrapperItem::SetGem(72);
    building->OnClickComplete();
    EXPECT_EQ(DataWrapperItem::Gem(), 0);
    // A stamp of 0 stands for "not waiting", the same state as a building that was never
    // collected.
    EXPECT_EQ(State("b_91").timeStampCollect, 0);
    // The default of -1 tells a stored 0 apart from a key that is not there.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("b_91TimeStampCollect", -1), 0);
    EXPECT_TRUE(Shown(building->buttonCollectEnergy)) << "ready at once";
    // The panel does not close with the skip itself but a moment later, within the 0.15 s run
    // below.
    EXPECT_TRUE(Shown(building->energyCountDownPanel));
    engine.RunSeconds(0.15);
    EXPECT_FALSE(Shown(building->energyCountDownPanel));

    // With 30 s left the skip is free.
    building->OnClickHarvest();
    // Collected just before, the building has 21600 s to wait; all but 30 of them pass here.
    AdvanceClock(21600 - 30);
    // Some gems are held so that a charge would be seen.
    DataWrapperItem::SetGem(3);
    building->OnClickComplete();
    EXPECT_EQ(DataWrapperItem::Gem(), 3);
    EXPECT_FALSE(building->IsCountingDown());
}

// What the panel keeps is drawn: the countdown and the price stand on a world canvas over the building,
// in its sorting group, and the price sits on the gem button's touch square.
TEST_F(IslandTimedRewardBuildingsTest, TheCountdownAndThePriceAreDrawnOverTheBuildingOnItsGemButton) {
    Start();
    auto* building = Place<EnergyBuilding>("b_91", BuildingKind::Energy, 1);
    building->OnClickHarvest();
    building->OnClick();
    // The canvases are collected when a frame is drawn, so one has to pass after the panel opens.
    Frames(1);
    const engine::Text* countDown = building->textCountDown.Get();
    const engine::Text* price = building->textGem.Get();
    ASSERT_TRUE(countDown != nullptr && price != nullptr);
    const engine::WorldCanvasPiece* drawn = nullptr;
    // Looks through all shown world canvases for the one that draws this very text object,
    // compared by address and not by its wording.
    for (const engine::WorldCanvasPiece& piece : engine::CanvasUpdateService::Current().WorldCanvases()) {
        for (const engine::DrawnGraphic& g : piece.graphics)
            if (g.graphic == countDown) drawn = &piece;
    }
    ASSERT_NE(drawn, nullptr) << "the countdown is on no shown world canvas";
    EXPECT_TRUE(std::any_of(drawn->graphics.begin(), drawn->graphics.end(),
                            [&](const engine::DrawnGraphic& g) { return g.graphic == price; }));
    // Sort keys are paths through the sorting groups. A shared first element means that the canvas
    // is sorted inside the building's group, and a length of at least two means that it has a
    // place of its own within it.
    const engine::SortKey key = engine::SortKey::ForPiece(
        *drawn->canvas->gameObject(), drawn->canvas->sortingLayerName, drawn->canvas->sortingOrder);
    const engine::SortKey body = engine::SortKey::ForObject(*building->gameObject());
    ASSERT_GE(key.path.size(), 2u);
    EXPECT_EQ(key.path.front(), body.path.front()) << "inside the building's sorting group";
    EXPECT_GT(drawn->area.center().y, building->transform().position().y) << "over the building";

    // The price text is a child of the gem button, so the touch square is looked up on its parent.
    const auto* gem = price->transform().parent()->gameObject()->GetComponent<engine::BoxCollider2D>();
    ASSERT_NE(gem, nullptr);
    const auto corners = price->rectTransform().GetWorldCorners();
    // Corners 0 and 2 lie diagonally opposite, so half their sum is the centre of the text.
    const engine::Vector3 middle = (corners[0] + corners[2]) * 0.5f;
    EXPECT_TRUE(gem->OverlapPoint(middle.XY())) << "the price is drawn where the button takes the tap";
}

TEST_F(IslandTimedRewardBuildingsTest, UnbuiltOrRewardlessBuildingsShowNothingAndTapsGoToTheUpgradePath) {
    Start();
    DataWrapperInfo::SetLevel(10);
    auto* unbuilt = Place<EnergyBuilding>("b_91", BuildingKind::Energy, 0);
    // A stamp 100 s old would be well inside the six-hour wait of a built house. Init is run again
    // so that the building takes it into account.
    State("b_91").timeStampCollect = Now() - 100;
    unbuilt->Init({2, 2});
    EXPECT_FALSE(Shown(unbuilt->buttonCollectEnergy));
    EXPECT_FALSE(Playing(*unbuilt, BuildingObject::WORKING)) << "no countdown, whatever the stamp";
    unbuilt->OnClick();
    EXPECT_TRUE(UpgradePanelOpen());
    EXPECT_TRUE(messages.IdsOf(ZelMessageType::OnMiningResource).empty());
    // Closed by hand, because the check after the second tap would otherwise pass on the panel
    // left open by the first.
    UpgradeHouseUI::Instance()->gameObject()->SetActive(false);

    // Built, but with a reward count of 0, and placed on another cell beside the first.
    auto* rewardless = Place<EnergyBuilding>("b_95", BuildingKind::Energy, 1, {5, 2});
    EXPECT_FALSE(Shown(rewardless->buttonCollectEnergy));
    rewardless->OnClick();
    EXPECT_TRUE(UpgradePanelOpen());
    // The tap went to the upgrade path, so no wait was started either.
    EXPECT_EQ(State("b_95").timeStampCollect, 0);
}

TEST_F(IslandTimedRewardBuildingsTest, ATradeBuildingPaysItsLevelOneRewardDropsToZeroAndMustBeRaisedAgain) {
    Start();
    DataWrapperInfo::SetLevel(10);
    auto* building = Place<EnergyTradeBuilding>("b_92", BuildingKind::EnergyTrade, 1);
    // Starts at 4 so that the drop to 0 after the collect can be seen; otherwise the player could
    // not count the rebuilding again.
    DataWrapperQuest::GetAchievement(AchievementType::BuildHouse, "b_92")->count = 4;
    EXPECT_TRUE(Shown(building->buttonCollectEnergy));
    DataWrapperItem::SetGem(0);

    building->OnClick();
    EXPECT_EQ(DataWrapperItem::Gem(), 5);
    // The payment uses level 1 and the drop comes after it: level 0 has no reward row.
    EXPECT_EQ(State("b_92").level, 0);
    EXPECT_EQ(messages.IdsOf(ZelMessageType::OnMiningResource), std::vector<std::string>{"b_92"});
    EXPECT_EQ(Achievement(AchievementType::MiningResource, "b_92"), 1);
    EXPECT_EQ(Achievement(AchievementType::BuildHouse, "b_92"), 0);
    EXPECT_FALSE(Playing(*building, BuildingObject::WORKING)) << "the trade building plays nothing";
    engine.RunSeconds(0.15);

    // Skipped, it stays at level 0: the next tap opens the upgrade panel instead of paying.
    building->OnClick();
    // The running wait comes first: even at level 0 a tap shows the countdown and not the upgrade
    // panel.
    EXPECT_TRUE(Shown(building->energyCountDownPanel));
    DataWrapperItem::SetGem(100);
    building->OnClickComplete();
    EXPECT_FALSE(building->IsCountingDown());
    EXPECT_FALSE(Shown(building->buttonCollectEnergy));
    // Read after the skip has been paid, so only the following tap is measured.
    const int gems = DataWrapperItem::Gem();
    building->OnClick();
    EXPECT_TRUE(UpgradePanelOpen());
    EXPECT_EQ(DataWrapperItem::Gem(), gems);

    // Raised to 1 again, it is ready; the level-up ends any wait.
    State("b_92").level = 1;
    // A fresh stamp would mean a full six hours of waiting, so the marker can show only if LevelUp
    // clears it.
    State("b_92").timeStampCollect = Now();
    building->LevelUp();
    EXPECT_EQ(State("b_92").timeStampCollect, 0);
    EXPECT_TRUE(Shown(building->buttonCollectEnergy));
}

TEST_F(IslandTimedRewardBuildingsTest, AGiftBuildingAtLevelThreeCollectsAndDropsToTwo) {
    Start();
    auto* building = Place<GiftBuilding>("b_93", BuildingKind::Gift, 3);
    EXPECT_TRUE(Shown(building->buttonCollectEnergy));
    DataWrapperItem::SetGem(0);

    building->OnClick();
    // Level 2 has a reward of 0, so these 20 gems show that the reward is taken before the level
    // drops.
    EXPECT_EQ(DataWrapperItem::Gem(), 20) << "the level-3 reward";
    EXPECT_EQ(State("b_93").level, 2);
    EXPECT_EQ(Achievement(AchievementType::MiningResource, "b_93"), 1);

    // Back at level 3 but still waiting: a tap shows the countdown and pays nothing.
    State("b_93").level = 3;
    // The level was put back by hand but the stamp was not, which separates the two conditions:
    // level 3 alone is not enough.
    building->OnClick();
    EXPECT_TRUE(Shown(building->energyCountDownPanel));
    EXPECT_EQ(DataWrapperItem::Gem(), 20);
    EXPECT_EQ(State("b_93").level, 3);

    // After the wait, level 3 pays again.
    AdvanceClock(21600);
    // No seconds are run between the clock jump and this tap, so paying does not have to wait for
    // the next countdown step.
    building->OnClick();
    EXPECT_EQ(DataWrapperItem::Gem(), 40);
    EXPECT_EQ(State("b_93").level, 2);
}

TEST_F(IslandTimedRewardBuildingsTest, AHarvestBuildingWaitsTenMinutesOnItsWaitingSkin) {
    Start();
    auto* building = Place<HarvestBuilding>("b_94", BuildingKind::Harvest, 1);
    // The skin constants are used as indexes into this list, so its length is checked first.
    ASSERT_GE(building->skeletons.size(), 3u);
    EXPECT_EQ(building->CurrentSkeleton(), building->skeletons[HarvestBuilding::SKIN_READY].Get());
    const int held = DataWrapperItem::GetItem("m_01");

    building->OnClick();
    EXPECT_EQ(DataWrapperItem::GetItem("m_01"), held + 3);
    EXPECT_EQ(building->CurrentSkeleton(), building->skeletons[HarvestBuilding::SKIN_WAITING].Get());
    EXPECT_EQ(CountDownText(*building), "10m00s");
    EXPECT_TRUE(Playing(*building, BuildingObject::WORKING));

    // 600 s are the ten minutes shown above; the 2.1 s after them let the countdown notice and
    // change the skin back.
    AdvanceClock(600);
    engine.RunSeconds(2.1);
    EXPECT_EQ(building->CurrentSkeleton(), building->skeletons[HarvestBuilding::SKIN_READY].Get());
    EXPECT_TRUE(Shown(building->buttonCollectEnergy));
    EXPECT_TRUE(Playing(*building, BuildingObject::IDLE));
}

TEST_F(IslandTimedRewardBuildingsTest, TwoPressesOnTheReadyMarkerPayOnce) {
    Start();
    auto* building = Place<EnergyBuilding>("b_91", BuildingKind::Energy, 1);
    // The presses go through the marker's own button, which is a different way in from tapping the
    // building.
    auto* marker = building->buttonCollectEnergy.Get()->GetComponent<BuildingButton>();
    ASSERT_NE(marker, nullptr);
    const int energy = DataWrapperItem::Energy();
    marker->OnClick();
    // The marker stays up for a moment after a collect, so a quick second press can still reach
    // it. It must find the wait already running: 10 energy and one harvest, not 20 and two.
    marker->OnClick();
    EXPECT_EQ(DataWrapperItem::Energy(), energy + 10);
    EXPECT_EQ(Achievement(AchievementType::MiningResource, "b_91"), 1);
}

} // namespace
