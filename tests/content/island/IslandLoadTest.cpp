// Island 1 comes up from its layout and its save: the saved objects are created from the catalogue, the
// loaded island is announced by the rules of its map manager, and the daily ad minerals follow their quota.
#include "IslandFixture.h"
#include "content/Content.h"
#include "core/bundles/SpriteAtlasLoader.h"
#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "core/player/PlayerClassifyController.h"
#include "data/ShippedContentFixture.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/saved/MapState.h"
#include "data/save/DataController.h"
#include "data/save/PlayerPrefController.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/FindObjectsOfType.h"
#include "engine/scene/Scene.h"
#include "objects/buildings/BuildingObject.h"
#include "objects/minerals/MineralAds.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"
#include "world/map/MapManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace game;

namespace {

using IslandLoadTest = testsupport::IslandFixture;

// Starts island 1 and checks what its map manager makes of the layout and the save. RunToIsland
// takes a callback that edits the saved island before it is loaded; the tests then step time and
// compare the announcements in `done.times` with `islandStart`. The manager's gridObjectLoaded
// counter ties creation to announcement: while it is above zero the normal announcement waits, and
// a fallback steps in after seven seconds. The ad mineral test calls the respawn itself, on the
// loaded island's saved state.
TEST_F(IslandLoadTest, AnIslandWithNothingSavedIsAnnouncedHalfASecondAfterItStartsAndOnlyOnce) {
    RunToIsland();
    // Runs past the seven-second fallback too, so an extra announcement from it would be counted.
    engine.RunSeconds(8);
    ASSERT_EQ(done.times.size(), 1u);
    // Two frames of tolerance at 60 frames a second.
    EXPECT_NEAR(done.times[0] - islandStart, 0.5, 2.0 / 60);
    EXPECT_TRUE(MapManager::Instance()->HasLoadMap);
    // The laid-out buildings are registered at their cells; the house and the storage are built.
    EXPECT_EQ(MapManager::Instance()->GetAllBuildingOnMap().size(), 5u);
    ASSERT_NE(MapManager::Instance()->GetBuildingById("b_02"), nullptr);
    EXPECT_EQ(MapManager::Instance()->GetBuildingById("b_02")->CurrentCellPos(), engine::Vector2Int(6, 12));
}

// The island's map manager names its mineral picture sheet to the pictures that follow it, past the first
// two islands, and only while it lives.
TEST_F(IslandLoadTest, TheMapNamesItsMineralSheetPastTheSecondIsland) {
    RunToIsland();
    MapManager* map = MapManager::Instance();
    ASSERT_NE(map, nullptr);
    map->mineralMetaTexture = "Minerals/island_sheet";
    EXPECT_EQ(SpriteAtlasLoader::MineralSheet(), "") << "island 1 shows the shared pictures";
    // Only the stored island number changes, with the same manager still alive: the sheet is
    // decided at each call, not when the map loads.
    PlayerPrefController::SetCurrentMap(3);
    EXPECT_EQ(SpriteAtlasLoader::MineralSheet(), "Minerals/island_sheet");
    engine::Object::Destroy(map->gameObject());
    // The destroyed manager gets a frame to go before the name is asked for again.
    Frames(1);
    EXPECT_EQ(SpriteAtlasLoader::MineralSheet(), "") << "the map is gone";
    PlayerPrefController::SetCurrentMap(1);
}

TEST_F(IslandLoadTest, AnUnfinishedCreationIsCoveredAfterSevenSecondsAndAnnouncedAgainWhenItEnds) {
    RunToIsland();
    // Raised by hand right after the start, before the half-second announcement is due, which is
    // thereby held back.
    ++MapManager::Instance()->gridObjectLoaded; // a creation still under way
    // 6.9 s and then 0.2 s more bracket the seven-second mark from both sides.
    engine.RunSeconds(6.9);
    EXPECT_TRUE(done.times.empty());
    engine.RunSeconds(0.2);
    ASSERT_EQ(done.times.size(), 1u) << "the fallback";
    EXPECT_NEAR(done.times[0] - islandStart, 7.0, 2.0 / 60);
    --MapManager::Instance()->gridObjectLoaded;
    Frames(2);
    // Whoever listens for the announcement must therefore cope with getting it twice for one
    // island.
    EXPECT_EQ(done.times.size(), 2u) << "the late completion announces it again";
}

TEST_F(IslandLoadTest, SavedBuildingsAreCreatedOnceByIdAndUnknownIdsAreRefused) {
    // Four entries, one of which may appear: the first b_05 wins over its twin at another cell,
    // the unknown id is refused, and level -1 is not placed.
    RunToIsland([](MapState& island) {
        BuildingState mill;
        mill.id = "b_05";
        mill.level = 1;
        mill.position = {3, 15};
        BuildingState twin = mill;
        twin.position = {15, 16};
        BuildingState unknown;
        unknown.id = "../../x_99";
        unknown.level = 1;
        BuildingState unbuilt;
        unbuilt.id = "b_20";
        unbuilt.level = -1;
        island.buildingStates.insert(island.buildingStates.end(), {mill, twin, unknown, unbuilt});
    });
    engine.RunSeconds(1);
    MapManager* map = MapManager::Instance();
    ASSERT_EQ(done.times.size(), 1u);
    // Refused and skipped entries must not leave the counter raised, or the announcement would
    // wait for the fallback.
    EXPECT_EQ(map->gridObjectLoaded, 0);
    EXPECT_EQ(map->GetAllBuildingOnMap().size(), 6u) << "the scene's five and one mill";
    ASSERT_NE(map->GetBuildingById("b_05"), nullptr);
    EXPECT_EQ(map->GetBuildingById("b_05")->CurrentCellPos(), engine::Vector2Int(3, 15));
    EXPECT_EQ(map->GetBuildingById("b_20"), nullptr) << "never on the map";
    EXPECT_TRUE(log.Contains("the saved building \"../../x_99\" at (0, 0) is refused"))
        << "refused, not looked up as a path";
}

TEST_F(IslandLoadTest, ADailyQuotaOfAdMineralsIsMadeReadyAndTheRestStampedOncePerDay) {
    RunToIsland();
    // The island's first start of the day, with a quota of 3 for its five gem minerals.
    auto* players = ManagerContainer::FindManager<PlayerClassifyController>();
    // Set in every segment, so the result does not depend on which one the player falls into.
    for (AdsSettings& segment : players->playerClassifyData.adsSettingsCollection)
        for (AdsSetting& setting : segment.adsSettings)
            if (setting.adsName == "pearl_gem") setting.adsQuota = 3;
    // The start of the island may already have stamped today's round. Without the stamp, the call
    // below counts as the day's first.
    std::erase_if(DataWrapperInfo::CurrentMap()->mineralAdsInitTimeStamp,
                  [](const CountObject& stamp) { return stamp.id == "pearl_gem"; });
    MapManager::Instance()->RespawnAdsMinerals();
    const int now = TimeManager::UnixTimeNow();
    // Gives one harvest stamp per ad mineral, or -1 for one without saved state, which neither
    // count below would accept.
    auto states = [] {
        std::vector<int> stamps;
        for (MineralAds* mineral : engine::Engine::Current().FindObjectsOfType<MineralAds>()) {
            const ResourceState* state = DataWrapperInfo::CurrentMap()->FindResource(mineral->Cell());
            stamps.push_back(state != nullptr ? state->timeStampHarvest : -1);
        }
        return stamps;
    };
    const std::vector<int> first = states();
    ASSERT_EQ(first.size(), 5u);
    // A stamp of 0 means ready to harvest: the quota takes 3 of the 5, and the other 2 carry the
    // current time.
    EXPECT_EQ(std::count(first.begin(), first.end(), 0), 3);
    // `now` is read after the respawn, so a stamp may be one second older if the clock ticked in
    // between, but not newer.
    EXPECT_EQ(std::count_if(first.begin(), first.end(),
                            [now](int stamp) { return stamp >= now - 1 && stamp <= now; }),
              2);
    const CountObject* stamp = MapManager::GetMineralAdsCooldown("pearl_gem");
    ASSERT_NE(stamp, nullptr);
    EXPECT_NEAR(stamp->count, now, 1);

    // Later the same UTC day nothing changes.
    engine.RunSeconds(2);
    MapManager::Instance()->RespawnAdsMinerals();
    // Two seconds have passed, so a second round would have written later stamps; equal lists show
    // that it did nothing.
    EXPECT_EQ(states(), first);
}

} // namespace
