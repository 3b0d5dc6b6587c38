// The fog of island 1: one record per tile, squares cleared around a cell, the old saved list converted,
// and the trigger clouds.
#include "IslandFixture.h"
#include "data/accessors/island/DataWrapperCloud.h"
#include "data/records/saved/CloudState.h"
#include "data/save/PlayerPrefController.h"
#include "engine/scene/FindObjectsOfType.h"
#include "engine/scene/GameObject.h"
#include "world/clouds/Cloud.h"
#include "world/clouds/CloudDisappear.h"
#include "world/clouds/CloudManager.h"
#include "world/grid/GridBuildSystem.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace game;

namespace {

// Checks the fog from two sides: the saved record in the current map's cloudStates and the tile
// object that CloudManager finds at the same cell. A record changes at once while its tile takes a
// moment longer to go, so the tests read both before and after letting time run. Each test first
// runs to the island, and a saved map can be seeded through the callback to see how it is
// converted.
class IslandCloudsTest : public testsupport::IslandFixture {
protected:
    static int ActiveRecords() {
        const auto& states = DataWrapperInfo::CurrentMap()->cloudStates;
        return static_cast<int>(
            std::count_if(states.begin(), states.end(), [](const CloudState& s) { return s.active; }));
    }
    static bool Cleared(engine::Vector2Int cell) {
        // A cell without a record counts as not cleared, so a true result proves that a record
        // exists and has been switched off.
        const CloudState* state = DataWrapperCloud::GetCloudState(cell);
        return state != nullptr && !state->active;
    }
};

TEST_F(IslandCloudsTest, EveryTileInAZoneGetsAnActiveRecordOnceAndSquaresClearAroundACell) {
    RunToIsland();
    const int tiles = static_cast<int>(engine.FindObjectsOfType<Cloud>().size());
    // Guards the two comparisons below, which would also hold on a map without any tiles.
    ASSERT_GT(tiles, 100);
    EXPECT_EQ(static_cast<int>(DataWrapperInfo::CurrentMap()->cloudStates.size()), tiles);
    EXPECT_EQ(ActiveRecords(), tiles);

    CloudManager* clouds = CloudManager::Instance();
    ASSERT_NE(clouds, nullptr);
    ASSERT_NE(clouds->GetCloudAtPosition({25, 5}), nullptr);
    // A range r covers the cell - r to the cell + r - 1 on both axes. Here that is x 24 to 25 and
    // y 4 to 5, four cells, so 26 and 6 stay fogged.
    clouds->CheckCloudActive({25, 5}, 1);
    for (engine::Vector2Int cell : {engine::Vector2Int{24, 4}, {24, 5}, {25, 4}, {25, 5}})
        EXPECT_TRUE(Cleared(cell)) << cell.x << "," << cell.y;
    for (engine::Vector2Int cell : {engine::Vector2Int{26, 5}, {25, 6}, {23, 5}})
        EXPECT_FALSE(Cleared(cell)) << cell.x << "," << cell.y;
    EXPECT_EQ(ActiveRecords(), tiles - 4);
    EXPECT_TRUE(clouds->GetCloudAtPosition({25, 5})->gameObject()->activeSelf()) << "still disappearing";
    engine.RunSeconds(0.5);
    EXPECT_FALSE(clouds->GetCloudAtPosition({25, 5})->gameObject()->activeSelf());

    // A range of 10 reaches 10 cells below the cell and 9 above it.
    clouds->CheckCloudActive({26, 26}, 10);
    // By that rule the square runs from 16 to 35 on both axes, and these cells lie inside it.
    EXPECT_TRUE(Cleared({16 + 4, 16 + 4}));
    EXPECT_TRUE(Cleared({31, 31}));
    EXPECT_TRUE(Cleared({20, 20}));

    // A tile outside every zone hides and gets no record.
    auto* stray = engine::GameObject::Create("Cloud", GridBuildSystem::Instance()->cloudTileMap.Get());
    // The position is set before the component is added, and no frame runs before the check, so
    // the tile has to judge its cell and hide straight away.
    stray->transform().SetPosition(GridBuildSystem::Instance()->CellToWorld({-5, -5}));
    const std::size_t before = DataWrapperInfo::CurrentMap()->cloudStates.size();
    stray->AddComponent<Cloud>()->id = "stray";
    EXPECT_FALSE(stray->activeSelf());
    EXPECT_EQ(DataWrapperInfo::CurrentMap()->cloudStates.size(), before);
}

TEST_F(IslandCloudsTest, TheOldListOfRemainingCloudsBecomesTheActiveFlags) {
    RunToIsland([](MapState& island) {
        // The old list names the clouds that remain, so a cell missing from it counts as cleared.
        // (25, 5) is listed twice on purpose: the three entries must end as two active records.
        island.clouds = {CloudState("", {25, 5}, true), CloudState("", {25, 5}, true),
                         CloudState("", {26, 5}, true)};
    });
    const MapState& island = *DataWrapperInfo::CurrentMap();
    EXPECT_TRUE(island.clouds.empty());
    EXPECT_EQ(ActiveRecords(), 2);
    EXPECT_TRUE(log.Contains("2_3"));
    EXPECT_TRUE(CloudManager::Instance()->GetCloudAtPosition({25, 5})->gameObject()->activeSelf());
    // (27, 5) was not in the list, so its tile is gone as soon as the island is up.
    EXPECT_FALSE(CloudManager::Instance()->GetCloudAtPosition({27, 5})->gameObject()->activeSelf());
}

TEST_F(IslandCloudsTest, ATriggerCloudWaitsForItsBuildingLevelAndASkippedTutorialHidesEveryTrigger) {
    RunToIsland();
    auto* trigger = engine::GameObject::Create("Trigger")->AddComponent<CloudDisappear>();
    // The fields are filled in before any frame runs, so the trigger has its event, id and level
    // by the time it subscribes.
    trigger->eventToDisappear = ZelMessageType::OnBuildHouse;
    trigger->id = "b_05";
    trigger->value = 3;
    Frames(3);
    ASSERT_TRUE(trigger->subscribed());
    auto* bus = ManagerContainer::FindManager<MessageManager>();
    bus->SendMessage(Message::Of<ZelMessageType::OnBuildHouse>({"b_05", 2, nullptr}));
    // Twice the half second a started disappearance is given below, so a trigger set off by level
    // 2 would be hidden by now.
    engine.RunSeconds(1);
    EXPECT_TRUE(trigger->gameObject()->activeSelf());
    bus->SendMessage(Message::Of<ZelMessageType::OnBuildHouse>({"b_05", 3, nullptr}));
    // The subscription ends as soon as the level matches, while the cloud itself is still on its
    // way out.
    Frames(2);
    EXPECT_FALSE(trigger->subscribed());
    EXPECT_TRUE(trigger->gameObject()->activeSelf()) << "disappearing";
    engine.RunSeconds(0.5);
    EXPECT_FALSE(trigger->gameObject()->activeSelf());

    // The flag is set before the trigger is created. No level message is sent, so only the flag
    // can hide it.
    PlayerPrefController::SetSkipTutorial(true);
    auto* skipped = engine::GameObject::Create("Skipped")->AddComponent<CloudDisappear>();
    skipped->eventToDisappear = ZelMessageType::OnLevelUp;
    skipped->value = 99;
    Frames(1);
    EXPECT_FALSE(skipped->gameObject()->activeSelf());
    // The expectation above does not end the test when it fails, so the flag is put back either
    // way.
    PlayerPrefController::SetSkipTutorial(false);
}

} // namespace
