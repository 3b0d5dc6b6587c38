// The other building kinds on island 1: obstacles that block until cleared and count their clearing as a
// harvest, the single reward, the storage and main houses, the cave and the wishing building with the game it
// opens.
#include "BuildingKindsFixture.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "liveops/wishing/WishingTreePanel.h"
#include "objects/buildings/CaveBuilding.h"
#include "objects/buildings/NonFunctionalBuilding.h"
#include "objects/buildings/Obstacle.h"
#include "objects/buildings/SingleRewardBuilding.h"
#include "objects/buildings/StorageBuilding.h"
#include "objects/buildings/WishingBuilding.h"
#include "ui/panels/inventory/InventoryUI.h"
#include "world/pathfinding/IsometricPathFinding.h"

using namespace game;

namespace {

// The tests place or look up a building on a started island, raise its saved level, tap it, and
// then check cells, messages, achievements, gems and panels. The rows here extend the building
// table, and the last row of an id is its highest level: b_81 stops at 2, b_82 at 1. Start has to
// come first, because it adds the rows before a test places its building and begins listening
// before a level-up can send a message. LevelUp then carries the change from the saved state to
// the building on the map.
constexpr const char* kRows = R"(
    {"id":"b_81","level":1,"unlockLevel":1},{"id":"b_81","level":2,"unlockLevel":1},
    {"id":"b_82","level":1,"unlockLevel":1},
    {"id":"b_83","level":1,"unlockLevel":1},{"id":"b_83","level":2,"unlockLevel":1,"reward":{"id":"ss_001","count":"7"}},
    {"id":"b_84","level":1,"unlockLevel":1},
    {"id":"b_85","level":1,"unlockLevel":1},{"id":"b_85","level":2,"unlockLevel":1})";

class IslandOtherBuildingsTest : public testsupport::BuildingKindsFixture {
protected:
    // Player level 10 lies above the unlockLevel of 1 in these rows, so the player's level does
    // not hold an upgrade back. Listening begins last, which leaves out what the setup itself
    // sends.
    void Start() {
        BuildingKindsFixture::Start();
        AddBuildingRows(kRows);
        DataWrapperInfo::SetLevel(10);
        Listen({ZelMessageType::OnMiningResource});
    }
    // Whether walkers may step on every cell of the footprint (true) or on none of them (false).
    static std::optional<bool> Walkable(const BuildingObject& building) {
        // Stays empty until the first cell is read, so a footprint without cells returns nullopt
        // as well.
        std::optional<bool> all;
        for (const engine::Vector2Int cell : building.area.AllPositionsWithin()) {
            const bool free = IsometricPathFinding::Instance()->IsTileMoveable(cell);
            // A mixed footprint gives nullopt, which equals neither true nor false, so a test
            // expecting either value fails. With cells free, free, blocked, the third one ends the
            // loop.
            if (all && *all != free) return std::nullopt;
            all = free;
        }
        return all;
    }
    // The upgrade panel raised the saved level; the building presents it.
    static void LevelUp(BuildingObject& building) {
        // The saved level has to rise first, because the building's LevelUp takes no level as an
        // argument. Placed at 0, a building is presented at 1 after this pair of steps.
        State(building.ID()).level += 1;
        building.LevelUp();
    }
};

TEST_F(IslandOtherBuildingsTest, AnObstacleBlocksItsWholeFootprintUntilItsFirstUpgradeAndCountsAsAHarvest) {
    Start();
    auto* obstacle = Place<Obstacle>("b_81", BuildingKind::Obstacle, 0);
    EXPECT_EQ(Walkable(*obstacle), false) << "border cells too";
    LevelUp(*obstacle);
    EXPECT_EQ(Walkable(*obstacle), true);
    // The whole list is compared, so a second message for the same clearing would fail the test.
    EXPECT_EQ(messages.IdsOf(ZelMessageType::OnMiningResource), std::vector<std::string>{"b_81"});
    EXPECT_EQ(Achievement(AchievementType::MiningResource, "b_81"), 1);

    // Restored at level 1 it stays free.
    obstacle->Init(obstacle->area.position);
    EXPECT_EQ(Walkable(*obstacle), true);
}

TEST_F(IslandOtherBuildingsTest, AnObstacleVariantCountsUnderItsBaseBuilding) {
    Start();
    auto* variant = Place<Obstacle>("b_82", BuildingKind::Obstacle, 0);
    // Both fields must be set before the level-up, since that is the moment the harvest is counted
    // under an id.
    variant->isBuildingVariant = true;
    variant->buildingBaseId = "r_101";
    // Read beforehand so that the check rests on the difference and not on r_101 starting at zero.
    const int before = Achievement(AchievementType::MiningResource, "r_101");
    LevelUp(*variant);
    EXPECT_EQ(messages.IdsOf(ZelMessageType::OnMiningResource), std::vector<std::string>{"r_101"});
    EXPECT_EQ(Achievement(AchievementType::MiningResource, "r_101"), before + 1);
    // One clearing must not be counted under both ids.
    EXPECT_EQ(Achievement(AchievementType::MiningResource, "b_82"), 0);
}

TEST_F(IslandOtherBuildingsTest, AnObstacleAtItsHighestLevelRefusesSilentlyAndItsHintFollowsTheUpgradeRule) {
    Start();
    // Level 1 of 2 leaves exactly one upgrade, so the hint has a reason to show.
    auto* obstacle = Place<Obstacle>("b_81", BuildingKind::Obstacle, 1);
    EXPECT_TRUE(Shown(obstacle->upgradeableNoti)) << "level 2 may be built";
    // The tutorial message hides the hint even though the upgrade is still available; the level-up
    // message then brings it back.
    ManagerContainer::FindManager<MessageManager>()->SendMessage(
        Message::Of<ZelMessageType::OnOpenTutorial>());
    EXPECT_FALSE(Shown(obstacle->upgradeableNoti));
    ManagerContainer::FindManager<MessageManager>()->SendMessage(Message::Of<ZelMessageType::OnLevelUp>());
    EXPECT_TRUE(Shown(obstacle->upgradeableNoti));

    LevelUp(*obstacle);
    EXPECT_FALSE(Shown(obstacle->upgradeableNoti)) << "nothing left to build";
    Frames(1);
    obstacle->OnClick();
    Frames(3);
    // Silent means that neither the notice nor the upgrade panel answers the tap.
    EXPECT_NE(Notice(), GameUtils::GetTranslateText("Coming Soon"));
    EXPECT_FALSE(UpgradePanelOpen());
    EXPECT_EQ(obstacle->avatarHolder.Get()->transform().localScale, engine::Vector3(1, 1, 1))
        << "the bounce stops at once";
}

TEST_F(IslandOtherBuildingsTest, ASingleRewardBuildingPaysOnceAtItsHighestLevel) {
    Start();
    auto* building = Place<SingleRewardBuilding>("b_83", BuildingKind::SingleReward, 1);
    // The reward sits on the level 2 row, so at level 1 there is nothing to collect yet.
    EXPECT_FALSE(Shown(building->buttonCollect));
    building->OnClick();
    EXPECT_TRUE(UpgradePanelOpen()) << "below its highest level: the upgrade";
    // Closed by hand, so that the later check for a closed panel speaks about the last tap alone.
    UpgradeHouseUI::Instance()->gameObject()->SetActive(false);

    LevelUp(*building);
    EXPECT_TRUE(Shown(building->buttonCollect));
    // From a balance of zero, 7 means one payment; a second press that also paid would make it 14.
    DataWrapperItem::SetGem(0);
    building->OnClick();
    building->OnClickHarvest(); // the collect button, pressed again before it hides
    EXPECT_EQ(DataWrapperItem::Gem(), 7);
    EXPECT_EQ(messages.IdsOf(ZelMessageType::OnMiningResource), std::vector<std::string>{"b_83"});
    EXPECT_EQ(Achievement(AchievementType::MiningResource, "b_83"), 1);
    // The saved collect time becomes nonzero, which leaves a mark of the payment in the building's
    // state.
    EXPECT_NE(State("b_83").timeStampCollect, 0);
    // The button hides after a short delay, not in the same call, so the check has to let time
    // pass.
    engine.RunSeconds(0.15);
    EXPECT_FALSE(Shown(building->buttonCollect));
    building->OnClick();
    EXPECT_EQ(DataWrapperItem::Gem(), 7) << "a one-time source";
    EXPECT_FALSE(UpgradePanelOpen());
}

TEST_F(IslandOtherBuildingsTest, TheStorageOpensTheInventoryFromItsUpgradePanelAndTheHousesRaiseTheirCaps) {
    Start();
    auto* storage = dynamic_cast<StorageBuilding*>(MapManager::Instance()->GetBuildingById("b_03"));
    ASSERT_NE(storage, nullptr);
    storage->OnClick();
    ASSERT_TRUE(UpgradePanelOpen());
    // The panel may not exist before it is first opened, so a null instance counts as closed.
    const InventoryUI* inventory = InventoryUI::ExistingInstance();
    EXPECT_FALSE(inventory != nullptr && inventory->gameObject()->activeSelf());
    storage->OnClick();
    // Looked up again because the tap may have just created the panel.
    inventory = InventoryUI::ExistingInstance();
    ASSERT_NE(inventory, nullptr);
    EXPECT_TRUE(inventory->gameObject()->activeSelf()) << "tapped while its upgrade panel is up";

    const int room = DataWrapperInfo::MaxInventory();
    LevelUp(*storage);
    EXPECT_GT(DataWrapperInfo::MaxInventory(), room) << "the storage cap follows the level";
    auto* house = dynamic_cast<NonFunctionalBuilding*>(MapManager::Instance()->GetBuildingById("b_02"));
    ASSERT_NE(house, nullptr);
    LevelUp(*house);
    // Compared with the level 2 row, so the house has to stand at level 1 before its level-up.
    EXPECT_EQ(DataWrapperInfo::MaxEnergy(), ConfigWrapperBuilding::GetBuildingData("b_02", 2)->baseEnergy);
}

TEST_F(IslandOtherBuildingsTest,
       TheCaveBlocksItsFootprintAndWorksOnceBuiltAndTheWishingBuildingWaitsForItsTop) {
    Start();
    auto* cave = Place<CaveBuilding>("b_84", BuildingKind::Cave, 0);
    EXPECT_EQ(Walkable(*cave), false);
    EXPECT_FALSE(Playing(*cave, BuildingObject::WORKING));
    LevelUp(*cave);
    EXPECT_TRUE(Playing(*cave, BuildingObject::WORKING));

    // Given its own cell because the cave still stands where it was placed.
    auto* wishing = Place<WishingBuilding>("b_85", BuildingKind::Wishing, 1, {5, 2});
    EXPECT_TRUE(Playing(*wishing, BuildingObject::WORKING));
    wishing->OnClick();
    EXPECT_TRUE(UpgradePanelOpen()) << "below its highest level";
    UpgradeHouseUI::Instance()->gameObject()->SetActive(false);
    LevelUp(*wishing);
    wishing->OnClick();
    EXPECT_FALSE(UpgradePanelOpen());
    // The game does not have to open within the tap itself; it gets 0.6 seconds.
    engine.RunSeconds(0.6);
    // At its top it opens the wishing-tree game on a new board with its free play.
    WishingTreePanel* game = WishingTreePanel::ExistingInstance();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->gameObject()->activeInHierarchy());
    EXPECT_EQ(game->cards.size(), 24u);
    EXPECT_TRUE(game->hasReset);
    ASSERT_NE(game->btnPlay.Get(), nullptr);
    // Either the play button or the tutorial panel may be in front, and both count as a game ready
    // to start.
    EXPECT_TRUE(game->btnPlay.Get()->activeInHierarchy() || game->tutPanel.Get()->activeInHierarchy());
}

} // namespace
