// The zones and bridges of island 1: the zone operations, a bridge's tap, its panel's deliveries and what
// an unlock opens.
#include "IslandFixture.h"
#include "core/text/GameUtils.h"
#include "data/accessors/island/DataWrapperBridge.h"
#include "data/accessors/island/DataWrapperCloud.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/records/saved/BridgeState.h"
#include "data/records/saved/CloudState.h"
#include "data/records/sheets/MapRemoteConfig.h"
#include "data/save/PlayerPrefController.h"
#include "data/tables/ConfigWrapperItem.h"
#include "engine/input/InputSimulator.h"
#include "engine/scene/FindObjectsOfType.h"
#include "engine/scene/GameObject.h"
#include "engine/world2d/Camera.h"
#include "engine/world2d/Collider2D.h"
#include "ui/framework/Notify.h"
#include "ui/panels/UpgradeBridgeUI.h"
#include "world/camera/CameraController.h"
#include "world/grid/GridBuildSystem.h"
#include "world/pathfinding/IsometricPathFinding.h"
#include "world/zones/Bridge.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// The helpers here come in two kinds: some read what the game shows or has saved, and TapOn plays
// a finger on the touch screen. The tests call RunToIsland first, since the bridges, the zones and
// the path grid are looked up on a running island.
class IslandBridgesTest : public testsupport::IslandFixture {
protected:
    // Gives null while there is no map manager, so the tests assert on the result before they use
    // it.
    static Bridge* FindBridge(const std::string& id) {
        return MapManager::Instance() != nullptr ? MapManager::Instance()->GetBridge(id) : nullptr;
    }
    // An empty string stands for a missing notice, a missing text field and an empty text alike.
    // Whether the notice is visible isn't checked, so each step in a test has to expect a text
    // different from the one before it.
    static std::string NoticeText() {
        Notify* notice = Notify::ExistingInstance();
        return notice != nullptr && notice->conten ? notice->conten->text : std::string();
    }
    // `at` throws for an index past the rows. A negative index turns into a huge unsigned one and
    // throws as well.
    static UpgradeBridgeElement& Row(int index) {
        return *UpgradeBridgeUI::Instance()->elements.at(static_cast<std::size_t>(index)).Get();
    }
    // A finger on the bridge: the camera over it, a press in one frame and the release in the next.
    void TapOn(Bridge* bridge) {
        engine::Camera* camera = CameraController::Instance()->MainCamera();
        const engine::Vector3 at = bridge->gameObject()->GetComponent<engine::Collider2D>()->bounds().center;
        engine::Vector3 eye = camera->transform().position();
        // Only x and y follow the bridge. The camera keeps its own depth.
        camera->transform().SetPosition({at.x, at.y, eye.z});
        // The point is projected after the camera has moved. Projected earlier, it would belong to
        // the old view and the press would land beside the bridge.
        const engine::Vector2 screen = camera->WorldToScreenPoint(at).XY();
        engine::InputSimulator::TouchDown(screen);
        Frames(1);

        engine::InputSimulator::TouchUp(screen);
        Frames(2);
    }
    static bool Open(const std::string& id) {
        // A bridge with no saved record counts as closed, the same as one whose record is still
        // locked.
        const BridgeState* state = DataWrapperBridge::GetBridgeState(id);
        return state != nullptr && state->isUnlocked;
    }
};

TEST_F(IslandBridgesTest, ZonesOfCellsAnchorsAndOneSidedAdjacency) {
    RunToIsland();
    MapManager& map = *MapManager::Instance();
    EXPECT_EQ(map.GetZone({10, 10}), 0);
    EXPECT_EQ(map.GetZone({-50, -50}), -1);
    EXPECT_FALSE(map.IsZoneUnlock({-50, -50}));
    // A cell that belongs to no zone gets this far-off position as its anchor, so callers must be
    // ready for an answer that lies nowhere near the cell.
    EXPECT_EQ(map.GetNearestAnchorPos({-50, -50}), (engine::Vector2Int{-100000, -1000}));
    EXPECT_TRUE(map.IsZoneUnlock({10, 10}));
    EXPECT_FALSE(map.IsZoneUnlock({26, 10})) << "zone 1 stays locked until its bridge opens";

    // The first zone given to a cell stays.
    map.AddPosToZone({10, 10}, 3);
    EXPECT_EQ(map.GetZone({10, 10}), 0);

    // The whole table is replaced: zone 1 lists zone 2, and zone 2 has no entry. The lookup starts
    // from the first argument, so (1, 2) holds and (2, 1) doesn't, while (2, 2) holds without any
    // entry.
    map.zoneAdjancents = {{1, {2}}};
    EXPECT_TRUE(map.AreZonesAdjancent(1, 2));
    EXPECT_FALSE(map.AreZonesAdjancent(2, 1));
    EXPECT_TRUE(map.AreZonesAdjancent(2, 2));
}

TEST_F(IslandBridgesTest, ATapOnALockedBridgeSaysWhyOrOpensItsPanel) {
    RunToIsland();
    engine.RunSeconds(5);                  // the curtain opens
    Bridge* bridge = FindBridge("br_1_2"); // level 3, quest q1_05
    ASSERT_NE(bridge, nullptr);
    ASSERT_FALSE(bridge->IsUnlocked());

    // Below the level the level notice shows, even with the quest done.
    DataWrapperQuest::GetAllCompleteQuest().insert("q1_05");
    // One level short of the required 3. With the quest done, only the level can refuse.
    DataWrapperInfo::SetLevel(2);
    bridge->OnClick();
    Frames(1);
    EXPECT_EQ(NoticeText(), "") << "a call outside a clean release is no tap";
    TapOn(bridge);
    EXPECT_EQ(NoticeText(), GameUtils::GetTranslateText("unlock_at_level", {"3"}));
    // ExistingInstance may be null when the panel was never opened, and that also counts as not
    // shown.
    EXPECT_FALSE(UpgradeBridgeUI::ExistingInstance() &&
                 UpgradeBridgeUI::ExistingInstance()->gameObject()->activeSelf());

    DataWrapperInfo::SetLevel(3);
    // Now the level is enough and the quest is missing, so the second condition alone refuses.
    DataWrapperQuest::GetAllCompleteQuest().erase("q1_05");
    TapOn(bridge);
    EXPECT_EQ(NoticeText(), GameUtils::GetTranslateText("Not unlocked"));

    DataWrapperQuest::GetAllCompleteQuest().insert("q1_05");
    TapOn(bridge);
    ASSERT_NE(UpgradeBridgeUI::ExistingInstance(), nullptr);
    EXPECT_TRUE(UpgradeBridgeUI::ExistingInstance()->gameObject()->activeSelf());
    EXPECT_TRUE(Row(0).gameObject()->activeSelf());
    EXPECT_TRUE(Row(1).gameObject()->activeSelf());
    EXPECT_FALSE(Row(2).gameObject()->activeSelf()) << "the bridge asks two rows";
}

TEST_F(IslandBridgesTest, TheLastDeliveryUnlocksAndOpensTheWayIntoTheZone) {
    RunToIsland();
    Bridge* bridge = FindBridge("br_1_2");
    ASSERT_NE(bridge, nullptr);
    const std::vector<engine::Vector2Int> way = {{9, 20}, {10, 20}, {9, 21}, {10, 21}};
    IsometricPathFinding& paths = *IsometricPathFinding::Instance();
    // The cells must be blocked beforehand, or the checks after the unlock would pass without the
    // bridge doing anything.
    for (const auto cell : way)
        ASSERT_FALSE(paths.IsTileMoveable(cell));

    DataWrapperItem::AddItem("t_02", 3);
    DataWrapperItem::AddItem("m_02", 6);
    UpgradeBridgeUI::Instance()->Init("br_1_2", false);
    Row(0).OnClickUse();
    EXPECT_TRUE(Row(0).isCompleted);
    EXPECT_EQ(DataWrapperItem::GetItem("t_02"), 0);
    // One of the two rows is delivered. The bridge opens only with the second.
    EXPECT_FALSE(Open("br_1_2"));
    Row(1).OnClickUse();
    EXPECT_TRUE(Open("br_1_2"));
    EXPECT_EQ(DataWrapperItem::GetItem("m_02"), 0);

    MapManager& map = *MapManager::Instance();
    for (const auto cell : way) {
        EXPECT_TRUE(paths.IsTileMoveable(cell)) << cell.x << "," << cell.y;
        EXPECT_TRUE(GridBuildSystem::Instance()->IsTilePlaceable(cell)) << cell.x << "," << cell.y;
        // The cells of the bridge take the zone named by the last part of its id, 2 for "br_1_2".
        EXPECT_EQ(map.GetZone(cell), 2) << cell.x << "," << cell.y;
    }
    EXPECT_TRUE(map.IsZoneUnlock({10, 26}));
    // The clouds of the square around the bridge (10 below it, 9 above) are cleared.
    for (const engine::Vector2Int cell : {engine::Vector2Int{0, 11}, {18, 29}, {9, 20}}) {
        const CloudState* state = DataWrapperCloud::GetCloudState(cell);
        // A cell may have no cloud record at all. Only a record that exists has to be inactive.
        if (state != nullptr) {
            EXPECT_FALSE(state->active) << cell.x << "," << cell.y;
        }
    }
    const CloudState* outside = DataWrapperCloud::GetCloudState({10, 31});
    // Here a record is required, so that a missing cloud can't pass for one that was left in
    // place.
    ASSERT_NE(outside, nullptr);
    EXPECT_TRUE(outside->active);

    // A panel asked for a record with three delivered rows unlocks at once without showing.
    DataWrapperBridge::SubscribeBridgeState("br_1_3");
    DataWrapperBridge::GetBridgeState("br_1_3")->upgradeCompleted = {0, 1, 2};
    // The panel was used for the other bridge above. It is hidden first, so that the last check
    // shows whether Init brought it up.
    UpgradeBridgeUI::Instance()->gameObject()->SetActive(false);
    UpgradeBridgeUI::Instance()->Init("br_1_3", true);
    EXPECT_TRUE(Open("br_1_3"));
    EXPECT_FALSE(UpgradeBridgeUI::Instance()->gameObject()->activeSelf());
}

TEST_F(IslandBridgesTest, AGemDeliveryChargesTheRoundedUpPriceOrSendsThePlayerToBuyGems) {
    RunToIsland();
    // Three missing tools at 4.1 gems each cost 12.3.
    ToolData tool = *ConfigWrapperItem::GetToolData("t_02");
    tool.gemPerOne = 4.1f;
    MapRemoteConfig block;
    block.tools = std::vector<ToolData>{tool};
    ConfigWrapperItem::Instance()->UpdateRemoteConfigMap(block);

    UpgradeBridgeUI::Instance()->Init("br_1_2", false);
    // The whole sum is rounded up once: 3 × 4.1 = 12.3 gives 13. Rounding each tool up would give
    // 15.
    EXPECT_EQ(Row(0).textGem->text, "13");
    // 12 gems would cover 12.3 rounded to the nearest whole number, so the refusal shows that the
    // charge is rounded up too.
    DataWrapperItem::SetGem(12);
    Row(0).OnClickUseGem();
    EXPECT_FALSE(Row(0).isCompleted);
    EXPECT_EQ(DataWrapperItem::Gem(), 12);
    EXPECT_EQ(PlayerPrefController::DemandIAP(), "buy_item");

    UpgradeBridgeUI::Instance()->Init("br_1_2", false);
    DataWrapperItem::SetGem(13);
    Row(0).OnClickUseGem();
    EXPECT_TRUE(Row(0).isCompleted);
    EXPECT_EQ(DataWrapperItem::Gem(), 0);
    // The gems pay for the delivery itself. No tool is left over in the bag.
    EXPECT_EQ(DataWrapperItem::GetItem("t_02"), 0);
    EXPECT_FALSE(Open("br_1_2"));
}

TEST_F(IslandBridgesTest, ABridgeIdWithoutItsZoneIsRefusedWhenTheBridgeStarts) {
    RunToIsland();
    auto* object = engine::GameObject::Create("BadBridge");
    // The id is set before the next frame, in which the bridge starts and checks it.
    object->AddComponent<Bridge>()->id = "bridge_two";
    Frames(1);
    EXPECT_TRUE(log.Contains("bridge_two"));
    // The refused bridge leaves no saved record behind.
    EXPECT_EQ(DataWrapperBridge::GetBridgeState("bridge_two"), nullptr);
    EXPECT_EQ(Bridge::ZoneOf("br_3_2"), 2);
    // The zone is the third part of the id. A missing part and one that is not a number both give
    // no zone.
    EXPECT_EQ(Bridge::ZoneOf("br_3"), std::nullopt);
    EXPECT_EQ(Bridge::ZoneOf("br_3_x"), std::nullopt);
}

} // namespace
