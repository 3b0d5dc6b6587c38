// Harvesting on island 1: the minerals' restore, the bubble and the queued harvest, the completion with its
// payment, rewards, storage overflow and successor, the ground loot and the find arrow.
#include "IslandFixture.h"
#include "core/input/TouchInputHelper.h"
#include "core/text/GameUtils.h"
#include "data/accessors/island/DataWrapperLoot.h"
#include "data/accessors/island/DataWrapperResource.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/records/saved/LootState.h"
#include "data/records/saved/ResourceState.h"
#include "data/records/sheets/ResourceData.h"
#include "data/tables/ConfigWrapperResource.h"
#include "engine/base/Random.h"
#include "engine/input/InputSimulator.h"
#include "engine/scene/FindObjectsOfType.h"
#include "engine/scene/GameObject.h"
#include "engine/world2d/Camera.h"
#include "engine/world2d/Collider2D.h"
#include "objects/loot/Loot.h"
#include "objects/minerals/Mineral.h"
#include "ui/framework/Notify.h"
#include "world/camera/CameraController.h"
#include "world/characters/Character.h"
#include "world/characters/CharacterController.h"
#include "world/grid/GridBuildSystem.h"
#include "world/harvest/ArrowFind.h"
#include "world/harvest/HarvestMineralUI.h"
#include "world/pathfinding/IsometricPathFinding.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// A scene-placed second stage (r_102, successor r_101) and a last stage (r_101) near the workers.
constexpr engine::Vector2Int kWithSuccessor{10, 8};
constexpr engine::Vector2Int kLastStage{11, 8};

// Keeps a record of the harvest messages so that tests can check how many were sent and for which
// stage. Other message types are ignored, and so are mining messages without a cell, which also
// keeps the dereference below valid.
class HarvestListener : public IMessageHandle {
public:
    void Handle(const Message& message) override {
        if (message.type != ZelMessageType::OnMiningResource) return;
        const auto& mined = message.Payload<ZelMessageType::OnMiningResource>();
        if (!mined.cell) return;
        ids.push_back(mined.id);
        cells.push_back(*mined.cell);
    }
    // Filled together, so an index means the same harvest in both lists.
    std::vector<std::string> ids;
    std::vector<engine::Vector2Int> cells;
};

// Runs the island until it has settled and offers views of one cell from several sides: the map's
// mineral, the mineral objects in the scene, and the path and grid data. Tests either tap and let
// the workers run, or call the completion directly when only its bookkeeping matters.
class IslandMineralsTest : public testsupport::IslandFixture {
protected:
    // A fixed seed makes the random draws repeat from run to run, so the exact amounts the tests
    // expect do not depend on chance.
    IslandMineralsTest() { engine::Random::Instance().Seed(7); }
    // The message bus holds the address of a member that dies with this fixture, so it is taken
    // off here, while the member still exists. The bus may be absent, as in the reward draw test,
    // which never starts the island; hence the check.
    ~IslandMineralsTest() override {
        if (auto* bus = ManagerContainer::FindManager<MessageManager>())
            bus->RemoveSubscriber(ZelMessageType::OnMiningResource, &harvests);
    }

    // The listener joins only after the island has run for three seconds, so nothing sent during
    // loading is counted as a harvest of the test.
    void Ready(const std::function<void(MapState&)>& beforeIsland = {}) {
        RunToIsland(beforeIsland);
        engine.RunSeconds(3);
        ManagerContainer::FindManager<MessageManager>()->AddSubscriber(ZelMessageType::OnMiningResource,
                                                                       &harvests);
    }
    static Mineral* StandingAt(engine::Vector2Int cell) { return MapManager::Instance()->GetMineral(cell); }
    // The map names one mineral for a cell, which would not reveal a second one standing there.
    // Counting the objects in the scene does, so the tests use this to rule out a stage and its
    // successor standing together.
    int ActiveMineralsAt(engine::Vector2Int cell) const {
        int count = 0;
        for (const Mineral* mineral : engine.FindObjectsOfType<Mineral>())
            if (mineral->CurrentCellPos() == cell) ++count;
        return count;
    }
    // A standing mineral is entered in two places, as an obstacle for the path finding and as an
    // object on the grid. Both must hold for true. A false therefore says that at least one is
    // released, not that both are.
    static bool BlocksPaths(const Mineral& mineral) {
        const engine::Vector2Int cell = mineral.CurrentCellPos();
        const bool obstacle = !IsometricPathFinding::Instance()->IsTileMoveable(cell);
        const bool occupied =
            GridBuildSystem::Instance()->GetAllObjectAtTile(cell).Contains(mineral.gameObject());
        return obstacle && occupied;
    }
    // Gives an empty string when there is no notice or it has no text object, so a test can
    // compare the text without checking the pointers first.
    static std::string NoticeText() {
        Notify* notice = Notify::ExistingInstance();
        return notice != nullptr && notice->conten ? notice->conten->text : std::string();
    }

    HarvestListener harvests;
};

TEST_F(IslandMineralsTest, ASavedLaterStageStandingTakesTheScenePlacedStagesPlace) {
    Ready([](MapState& island) {
        // The record names a stage but carries no harvest stamp, which means that this stage is
        // standing. The scene has r_102 on this cell, so the saved r_101 has to win over it.
        ResourceState state(kWithSuccessor);
        state.id = "r_101";
        island.AddResource(state);
    });
    Mineral* standing = StandingAt(kWithSuccessor);
    ASSERT_NE(standing, nullptr);
    EXPECT_EQ(standing->id, "r_101");
    EXPECT_EQ(ActiveMineralsAt(kWithSuccessor), 1) << "the scene's r_102 stays hidden";
    EXPECT_TRUE(BlocksPaths(*standing));
}

TEST_F(IslandMineralsTest, AHarvestedLastStageStaysAwayOnAnUnfinishedIsland) {
    Ready([](MapState& island) {
        ResourceState state(kLastStage);
        state.id = "r_101";
        // A stamp other than 0 marks the stage as harvested. It is set back by 3 * 86400 = 259200
        // seconds, so the mineral stays away even three days later.
        state.timeStampHarvest = 1767225600 - 3 * 86400;
        island.AddResource(state);
    });
    EXPECT_EQ(StandingAt(kLastStage), nullptr);
    EXPECT_EQ(ActiveMineralsAt(kLastStage), 0);
}

TEST_F(IslandMineralsTest, TheTapShowsTheBubbleAndTheConfirmedHarvestRunsToItsSuccessor) {
    Ready();
    Mineral* mineral = StandingAt(kWithSuccessor);
    ASSERT_NE(mineral, nullptr);
    // Taken before the first tap, so the checks below can tell the moment of queuing, when nothing
    // may change, from the completion, when cost and rewards are booked together.
    const int energy = DataWrapperItem::Energy();
    const int material = DataWrapperItem::GetItem("m_01");
    const int exp = DataWrapperInfo::Exp();

    EXPECT_EQ(mineral->harvestUI.Get(), nullptr) << "a mineral never tapped has no bubble yet";
    mineral->OnClick();
    HarvestMineralUI* bubble = mineral->harvestUI.Get();
    ASSERT_NE(bubble, nullptr) << "the tap built it";
    EXPECT_EQ(bubble, mineral->HarvestBubble()) << "and only once";
    EXPECT_TRUE(bubble->IsShown());
    EXPECT_TRUE(bubble->IsActive());
    ASSERT_NE(bubble->panelUnlock.Get(), nullptr);
    ASSERT_NE(bubble->panelLock.Get(), nullptr);
    EXPECT_TRUE(bubble->panelUnlock->activeInHierarchy()) << "the mineral's level is reached";
    EXPECT_FALSE(bubble->panelLock->activeSelf());
    mineral->OnClick(); // the second tap confirms
    // The flag is set as soon as the harvest is confirmed, long before it is done. Until then the
    // mineral keeps standing and only waits for a worker.
    EXPECT_TRUE(mineral->isHarvesting);
    EXPECT_TRUE(BlocksPaths(*mineral)) << "a stage with a successor keeps its cells";
    EXPECT_EQ(DataWrapperItem::Energy(), energy) << "nothing is paid while queued";

    // Time for a worker to walk to the mineral and finish it. The completion then costs 2 energy
    // and brings 2 of m_01 and 2 experience.
    engine.RunSeconds(10);
    EXPECT_EQ(DataWrapperItem::Energy(), energy - 2);
    EXPECT_EQ(DataWrapperItem::GetItem("m_01"), material + 2);
    EXPECT_EQ(DataWrapperInfo::Exp(), exp + 2);
    Mineral* successor = StandingAt(kWithSuccessor);
    ASSERT_NE(successor, nullptr);
    EXPECT_EQ(successor->id, "r_101");
    EXPECT_EQ(ActiveMineralsAt(kWithSuccessor), 1);
    // The cell's record is rewritten for the successor with its stamp at 0, so a later load finds
    // r_101 standing and not a harvested r_102.
    EXPECT_EQ(DataWrapperResource::GetResourceState(kWithSuccessor)->id, "r_101");
    EXPECT_EQ(DataWrapperResource::GetResourceState(kWithSuccessor)->timeStampHarvest, 0);
    ASSERT_EQ(harvests.ids.size(), 1u);
    // The message and the achievement name the stage that was harvested, not the one that took its
    // place.
    EXPECT_EQ(harvests.ids[0], "r_102");
    EXPECT_EQ(harvests.cells[0], kWithSuccessor);
    EXPECT_EQ(DataWrapperQuest::GetAchievement(AchievementType::MiningResource, "r_102")->count, 1);
}

// A camera glide takes the camera from the player for its second, not the taps: a finger on a mineral then
// opens its bubble as at any other time.
TEST_F(IslandMineralsTest, ATapDuringACameraGlideStillOpensTheBubble) {
    Ready();
    Mineral* mineral = StandingAt(kWithSuccessor);
    ASSERT_NE(mineral, nullptr);
    engine::Camera* camera = CameraController::Instance()->MainCamera();
    const engine::Vector3 at =
        mineral->gameObject()->GetComponentInChildren<engine::Collider2D>(true)->bounds().center;
    // Puts the mineral in the middle of the view. The glide then goes only 0.3 units aside, so the
    // mineral is still under the finger during the few frames of the tap.
    camera->transform().SetPosition({at.x, at.y, camera->transform().position().z});
    CameraController::Instance()->MoveTo(at + engine::Vector3{0.3f, 0, 0}, 1.0f);
    ASSERT_TRUE(TouchInputHelper::Instance()->HasTouchBlocker()) << "the glide holds the camera";

    // Worked out after the glide was ordered but before another frame runs, so the point matches
    // the camera's place when the finger goes down.
    const engine::Vector2 screen = camera->WorldToScreenPoint(at).XY();
    // Press and release need a frame between them, or the input would not see the finger down
    // before it is gone. The two frames after the release let the tap reach the mineral.
    engine::InputSimulator::TouchDown(screen);
    Frames(1);
    engine::InputSimulator::TouchUp(screen);
    Frames(2);
    ASSERT_NE(mineral->harvestUI.Get(), nullptr);
    EXPECT_TRUE(mineral->harvestUI->IsShown()) << "the tap reached the mineral";
    // Without this the test could pass for the wrong reason, with the glide already over before
    // the tap was handled.
    EXPECT_TRUE(TouchInputHelper::Instance()->HasTouchBlocker()) << "while the glide still runs";
}

TEST_F(IslandMineralsTest, ALastStageIsStampedAndFreesItsCells) {
    Ready();
    Mineral* mineral = StandingAt(kLastStage);
    ASSERT_NE(mineral, nullptr);
    mineral->OnClick();
    mineral->OnClickHarvest();
    // Nothing will stand here afterwards, so the cells are freed as soon as the harvest is queued.
    // A stage with a successor keeps them, because the next stage needs the same place.
    EXPECT_FALSE(BlocksPaths(*mineral)) << "queued, a last stage no longer blocks";
    engine.RunSeconds(10);
    EXPECT_EQ(StandingAt(kLastStage), nullptr);
    // The record stays in the save with a stamp, and that is what keeps the mineral away on the
    // next load.
    EXPECT_NE(DataWrapperResource::GetResourceState(kLastStage)->timeStampHarvest, 0);
    EXPECT_TRUE(IsometricPathFinding::Instance()->IsTileMoveable(kLastStage));
}

TEST_F(IslandMineralsTest, ARefusedConfirmationLeavesTheMineralBlockingPaths) {
    Ready();
    Mineral* mineral = StandingAt(kLastStage);
    ASSERT_NE(mineral, nullptr);
    // The energy is taken away before the confirmation, since that is where the harvest is
    // refused. A last stage is used because an accepted one would free its cells at once, so a
    // release made too early would show here.
    DataWrapperItem::SetEnergy(0);
    mineral->OnClick();
    mineral->OnClickHarvest();
    EXPECT_FALSE(mineral->isHarvesting);
    EXPECT_TRUE(BlocksPaths(*mineral));
    EXPECT_EQ(StandingAt(kLastStage), mineral);
    // The flag alone does not prove that no command reached a worker's queue, so time is run to
    // let one act if it existed.
    engine.RunSeconds(5);
    EXPECT_EQ(StandingAt(kLastStage), mineral) << "nothing completes a refused harvest";
    EXPECT_EQ(DataWrapperItem::Energy(), 0);
}

TEST_F(IslandMineralsTest, ACompletionCalledTwicePaysOnce) {
    Ready();
    Mineral* mineral = StandingAt(kWithSuccessor);
    ASSERT_NE(mineral, nullptr);
    const int energy = DataWrapperItem::Energy();
    const int material = DataWrapperItem::GetItem("m_01");
    const int exp = DataWrapperInfo::Exp();
    // Called directly, without a worker. The argument changes in the third call to show that
    // neither value gets past the guard: the energy falls by 2 in total and not by 6.
    mineral->CompleteHarvestResource(false);
    mineral->CompleteHarvestResource(false);
    mineral->CompleteHarvestResource(true);
    EXPECT_EQ(DataWrapperItem::Energy(), energy - 2);
    EXPECT_EQ(DataWrapperItem::GetItem("m_01"), material + 2);
    EXPECT_EQ(DataWrapperInfo::Exp(), exp + 2);
    EXPECT_EQ(ActiveMineralsAt(kWithSuccessor), 1) << "one successor";
    // Each completion that went through would send its own message, so one entry confirms that the
    // later calls ended early.
    EXPECT_EQ(harvests.ids.size(), 1u);
}

TEST_F(IslandMineralsTest, RewardsBeyondTheStorageRoomDropAsOnePileNearby) {
    Ready();
    // The row is the shipped one with a larger reward; restored before the test ends.
    auto* row = const_cast<ResourceData*>(ConfigWrapperResource::GetResourceData("r_102"));
    ASSERT_NE(row, nullptr);
    // A copy, because the row belongs to the shared table. It is put back right after the
    // completion and before the checks, so a failed ASSERT cannot leave the larger reward behind
    // for other tests.
    const std::vector<CountObject> shipped = row->rewards;
    row->rewards = {CountObject("m_01", 5), CountObject(DataWrapperItem::GEM, 4)};
    // Room for 3 while the reward holds 5 of m_01: 3 are stored and 5 - 3 = 2 go to the ground.
    // The 4 gems take no room and are all credited.
    DataWrapperInfo::SetMaxInventory(DataWrapperItem::InventoryCount() + 3);
    const int material = DataWrapperItem::GetItem("m_01");
    const int gems = DataWrapperItem::Gem();
    StandingAt(kWithSuccessor)->CompleteHarvestResource(false);
    row->rewards = shipped;

    EXPECT_EQ(DataWrapperItem::GetItem("m_01"), material + 3);
    EXPECT_EQ(DataWrapperItem::Gem(), gems + 4) << "gems are never limited by the storage";
    const MapState* island = DataWrapperInfo::CurrentMap();
    ASSERT_EQ(island->loots.size(), 1u);
    const LootState& pile = island->loots[0];
    ASSERT_EQ(pile.items.size(), 1u);
    EXPECT_EQ(pile.items[0].id, "m_01");
    EXPECT_EQ(pile.items[0].count, 2);
    EXPECT_LE(IsometricPathFinding::GetRadiusDistance(pile.position, kWithSuccessor), Mineral::LOOT_RANGE);
    // The saved pile and the object in the scene are made together, so there has to be one of
    // each.
    EXPECT_EQ(engine.FindObjectsOfType<Loot>().size(), 1u);
}

TEST_F(IslandMineralsTest, TheRewardDrawFollowsTheRatesAndNeverPassesTheLastList) {
    ResourceData row;
    row.id = "r_test";
    row.rewards = {CountObject("m_09", 1)};
    // The rates are rising upper bounds and not separate shares. A draw below 30 takes the first
    // list, 30 to 59 the second, and 60 or more the third, which needs no bound of its own.
    row.randomRates = {30, 60};
    row.randomRewards.resize(3);
    // The lists hold m_01, m_02 and m_03, while the fixed reward is m_09, so the id alone tells
    // which source was chosen.
    for (int i = 0; i < 3; ++i)
        row.randomRewards[i].array = {CountObject("m_0" + std::to_string(i + 1), 1)};
    // The draws sit on both sides of each bound: 29 still belongs to the first list and 30 already
    // to the second, so a comparison that included the bound would fail.
    const struct {
        int draw;
        const char* expected;
    } cases[] = {{0, "m_01"}, {29, "m_01"}, {30, "m_02"}, {59, "m_02"}, {60, "m_03"}, {99, "m_03"}};
    for (const auto& c : cases) {
        const auto& chosen = Mineral::ChooseRewards(row, c.draw);
        ASSERT_EQ(chosen.size(), 1u) << "draw " << c.draw;
        EXPECT_EQ(chosen[0].id, c.expected) << "draw " << c.draw;
    }
    // Rates that leave a draw without its list (as "r_121" has) take the last list.
    row.randomRewards.resize(2);
    // A draw of 80 is past both bounds and would ask for a third list, but only two are left. The
    // choice is held at the last one, m_02.
    EXPECT_EQ(Mineral::ChooseRewards(row, 80)[0].id, "m_02");
    row.randomRewards.clear();
    EXPECT_EQ(Mineral::ChooseRewards(row, 80)[0].id, "m_09") << "no lists: the fixed rewards";
}

TEST_F(IslandMineralsTest, OneBubbleIsOpenAtATimeAndItClosesAfterTenSeconds) {
    Ready();
    Mineral* first = StandingAt(kWithSuccessor);
    Mineral* second = StandingAt(kLastStage);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    first->OnClick();
    second->OnClick();
    // Opening the second mineral's bubble closes the first one's, though nobody tapped the first
    // again.
    EXPECT_FALSE(first->HarvestBubble()->IsShown());
    HarvestMineralUI* bubble = second->HarvestBubble();
    EXPECT_TRUE(bubble->IsShown());

    // Dimmed, a confirm only wakes it; the next one confirms.
    bubble->Deactivate();
    bubble->OnClick();
    EXPECT_TRUE(bubble->IsActive());
    EXPECT_FALSE(second->isHarvesting);
    Frames(1);

    // 9.9 seconds and then 0.2 more put one check on each side of the ten-second limit. Tapping or
    // waking the bubble in between would disturb the measurement.
    engine.RunSeconds(9.9);
    EXPECT_TRUE(bubble->IsShown());
    engine.RunSeconds(0.2);
    EXPECT_FALSE(bubble->IsShown());
}

TEST_F(IslandMineralsTest, APileTooHeavyForTheStorageStaysWhole) {
    Ready([](MapState& island) {
        island.AddLoot(LootState("r_010", std::vector{CountObject("m_01", 4)}, kLastStage));
    });
    EXPECT_EQ(StandingAt(kLastStage), nullptr) << "a pile restored on a mineral's cell removes the mineral";
    std::vector<Loot*> piles = engine.FindObjectsOfType<Loot>();
    ASSERT_EQ(piles.size(), 1u);
    Loot* pile = piles[0];
    // Room for 3 with a pile of 4. Unlike a mineral's rewards, which are split between storage and
    // ground, a pile is taken whole or not at all, so the tap gives only the notice.
    DataWrapperInfo::SetMaxInventory(DataWrapperItem::InventoryCount() + 3);
    pile->OnClick();
    EXPECT_EQ(NoticeText(), GameUtils::GetTranslateText("Max storage"));
    EXPECT_FALSE(pile->HarvestBubble()->IsShown());

    // Room for exactly 4 is enough, so the limit itself is allowed. The first tap then opens the
    // bubble and the second confirms.
    DataWrapperInfo::SetMaxInventory(DataWrapperItem::InventoryCount() + 4);
    const int material = DataWrapperItem::GetItem("m_01");
    pile->OnClick();
    EXPECT_TRUE(pile->HarvestBubble()->IsShown());
    pile->OnClick();
    engine.RunSeconds(10);
    EXPECT_EQ(DataWrapperItem::GetItem("m_01"), material + 4);
    // Collecting has to remove the saved record as well as hide the object, or the pile would come
    // back with the next load.
    EXPECT_TRUE(DataWrapperInfo::CurrentMap()->loots.empty());
    EXPECT_FALSE(pile->gameObject()->activeSelf());
}

TEST_F(IslandMineralsTest, APileWhoseRoomIsGoneByItsTurnReturnsToStanding) {
    Ready([](MapState& island) {
        island.AddLoot(LootState("r_010", std::vector{CountObject("m_01", 2)}, engine::Vector2Int(9, 9)));
    });
    Loot* pile = engine.FindObjectsOfType<Loot>().at(0);
    pile->OnClick();
    pile->OnClick();
    EXPECT_TRUE(pile->isHarvesting);
    // The room is taken away after the harvest was accepted, while the pile waits for its worker.
    // So the room has to be checked again when the turn comes, and not only at the tap.
    DataWrapperInfo::SetMaxInventory(DataWrapperItem::InventoryCount());
    engine.RunSeconds(5);
    // The flag must be cleared, or the pile would stay marked as queued with no command left to
    // finish it. Its record stays in the save as well.
    EXPECT_FALSE(pile->isHarvesting);
    EXPECT_FALSE(CharacterController::Instance()->GetCharacter(CharacterName::Karl)->IsHarvesting())
        << "the command completes, Karl's queue goes on";
    EXPECT_EQ(DataWrapperInfo::CurrentMap()->loots.size(), 1u);
}

TEST_F(IslandMineralsTest, TheArrowHidesFiveSecondsAfterItsLastShow) {
    Ready();
    ArrowFind* arrow = ArrowFind::Instance();
    ASSERT_NE(arrow, nullptr);
    EXPECT_FALSE(arrow->IsShown());
    arrow->Show(kWithSuccessor);
    // The first show alone would end at 5 seconds. The second comes at 3 and moves the end to 8,
    // so the arrow is still there at 7.9 and gone at 8.1. It also switches the target from a cell
    // to an object, which must not keep the old end.
    engine.RunSeconds(3);
    arrow->Show(StandingAt(kWithSuccessor)->gameObject(), 1.0f);
    engine.RunSeconds(4.9);
    EXPECT_TRUE(arrow->IsShown());
    engine.RunSeconds(0.2);
    EXPECT_FALSE(arrow->IsShown());
}

} // namespace
