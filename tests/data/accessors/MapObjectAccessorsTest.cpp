// The map-object accessors of an island, the achievement counters, the per-island stamps and the event-island
// window, each change saved and read back from the files.
#include "AccessorFixture.h"

#include "core/utils/Utils.h"
#include "data/accessors/island/DataWrapperLoot.h"
#include "data/accessors/island/DataWrapperPlant.h"
#include "data/accessors/island/DataWrapperResource.h"
#include "data/accessors/island/DataWrapperTool.h"
#include "data/accessors/progress/DataWrapperOrder.h"
#include "data/records/saved/BuildingState.h"
#include "data/records/saved/ToolState.h"
#include "data/save/DataController.h"
#include "data/save/PlayerPrefController.h"
#include "data/save/SaveFile.h"
#include "data/tables/ConfigWrapperBuilding.h"
#include "engine/io/DataFolder.h"

#include <functional>

using namespace game;
using engine::Vector2Int;

namespace {

// Runs the accessors of one island's records against a state booted by the fixture, checking
// results both through the accessors and in the raw records behind Island() and Data(). The
// accessors work on whichever island SetCurrentMap was last given, so a test that changes it also
// changes what Island() means afterwards. Sheet overrides go into `sheets` before Boot, and stamps
// come out as kAccessorNow unless SetNow moves the clock. Save has to precede
// ExpectReloadGivesSameState, because the comparison is with what the files hold.
class MapObjectAccessors : public testsupport::AccessorFixture {};

// Seconds in a day, the unit of the stored stamps; the largest product used below, 60 * 86400 =
// 5184000, stays far inside int32_t.
constexpr int32_t kDay = 86400;

TEST_F(MapObjectAccessors, BuildingLookUpsCreateWhatTheyDoNotFind) {
    Boot();
    // This read has a side effect: asking for the level of an unknown building adds a state with
    // level -1, so the list holds b_05 before anything is placed.
    EXPECT_EQ(DataWrapperBuilding::GetBuildingLevel("b_05"), -1);
    // Held by reference so that `count` sees states added later; a copy would keep showing the
    // list as it was here.
    const auto& list = Island().buildingStates;
    auto count = [&](const char* id) {
        return std::count_if(list.begin(), list.end(), [&](const BuildingState& s) { return s.id == id; });
    };
    ASSERT_EQ(count("b_05"), 1);

    // Placing takes the state that the read left behind and raises its level from -1 to 0. So -1
    // means known but not placed, and 0 means placed but still below the first level.
    BuildingState* placed = DataWrapperBuilding::CreateBuilding("b_05", Vector2IntSerializable(4, -2));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(count("b_05"), 1) << "the state made by the read is reused";
    EXPECT_EQ(placed->level, 0);
    DataWrapperBuilding::UpdateBuildingPosition("b_05", Vector2IntSerializable(7, 1));
    EXPECT_EQ(DataWrapperBuilding::GetBuildingState("b_05")->position, Vector2IntSerializable(7, 1));
    EXPECT_EQ(DataWrapperBuilding::GetCurrentBuildingData("b_02"),
              ConfigWrapperBuilding::GetBuildingData("b_02", 1))
        << "a building below level 1 reads its level-1 row";

    // The by-map read creates missing building states but does not load a missing island. The same
    // call gives null here and a new state once LoadMapData(2) has run.
    EXPECT_EQ(DataWrapperBuilding::GetBuildingStateByMap("b_05", 2), nullptr) << "island 2 is not loaded";
    controller->LoadMapData(2, false);
    BuildingState* other = DataWrapperBuilding::GetBuildingStateByMap("b_05", 2);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->level, -1) << "each island has its own states";
    // The single entry is island 2's own b_05 at level -1; the building placed on island 1, at
    // level 0 and position (7, 1), is a separate record.
    EXPECT_EQ(DataWrapperMap::GetMapById(2)->buildingStates.size(), 1u);

    Save();
    ExpectReloadGivesSameState();
}

TEST_F(MapObjectAccessors, AchievementCountersStartPerTypeAndBelongToTheirIsland) {
    Boot();
    // The starting count depends on type and id together: b_02 starts at -1 as a built house but
    // at 0 as a received item, and b_01 starts at 0 under the same BuildHouse type.
    struct Case {
        AchievementType type;
        const char* id;
        int count;
    } const cases[] = {
        {AchievementType::BuildHouse, "b_02", -1},
        {AchievementType::BuildHouse, "b_01", 0},
        {AchievementType::MiningResource, "r_101", 0},
        {AchievementType::ReceiveItem, "b_02", 0},
    };
    // Asking for a counter creates it, so this loop leaves four counters in the island's list.
    for (const Case& c : cases) {
        AchievementState* counter = DataWrapperQuest::GetAchievement(c.type, c.id);
        ASSERT_NE(counter, nullptr) << c.id;
        EXPECT_EQ(counter->count, c.count) << c.id;
        EXPECT_EQ(counter->type, static_cast<int>(c.type));
    }
    // The table has one slot per type number and grows only when a higher type is asked for. The
    // first CompleteDailyQuest counter takes it to 101 slots, and types nobody asked for, such as
    // 50, keep an empty slot.
    EXPECT_LT(Island().achievementDict.size(), 101u);
    // The accessor hands out the stored counter itself, so writing `count` through the pointer
    // changes the island's record directly.
    DataWrapperQuest::GetAchievement(AchievementType::CompleteDailyQuest, "dq_01")->count = 4;
    EXPECT_EQ(Island().achievementDict.size(), 101u);
    EXPECT_TRUE(Island().achievementDict[50].empty());

    // The same id counts separately on another island.
    DataWrapperQuest::GetAchievement(AchievementType::MiningResource, "r_101")->count = 3;
    // Loading an island and playing it are separate steps; the counters are looked up on island 2
    // only after SetCurrentMap.
    auto island2 = controller->LoadMapData(2, false);
    DataWrapperInfo::SetCurrentMap(island2);
    EXPECT_EQ(DataWrapperQuest::GetAchievement(AchievementType::MiningResource, "r_101")->count, 0);
    // Four counters from the cases plus dq_01 make five. The second request for r_101 reused its
    // counter, and the one made while island 2 was current went into island 2's list.
    EXPECT_EQ(DataWrapperMap::GetMapById(1)->achievement.size(), 5u);
    // The first map in the list is island 1. Going back to it shows that its count of 3 survived
    // the visit to island 2, where the same id read 0.
    DataWrapperInfo::SetCurrentMap(DataWrapperMap::GetAllMaps().front());
    EXPECT_EQ(DataWrapperQuest::GetAchievement(AchievementType::MiningResource, "r_101")->count, 3);

    Save();
    ExpectReloadGivesSameState();
}

TEST_F(MapObjectAccessors, ASavedIslandsCountersAreIndexedFirstRecordWithLastCountAndBadTypesSkipped) {
    Boot();
    // The file is made by hand because the accessors would not produce such records. It must use
    // the name and encoding the loader expects, and exist before LoadMapData(3) runs.
    MapState saved = MapState::CreateNew(3);
    // Type 0 is MiningResource and type 2 is BuildHouse, as the lookups below show. The list holds
    // r_1 twice, with counts 2 and 9, and two records whose type numbers lie above and below the
    // valid range.
    saved.achievement = {{0, "r_1", 2}, {2, "b_07", 1}, {0, "r_1", 9}, {2147483647, "x", 1}, {-4, "y", 1}};
    ASSERT_TRUE(engine::DataFolder::Write(DataController::MapFileName(3),
                                          SaveFile::Encode(engine::JsonRecord::ToJson(saved))));

    auto island = controller->LoadMapData(3, false);
    DataWrapperInfo::SetCurrentMap(island);
    AchievementState* counter = DataWrapperQuest::GetAchievement(AchievementType::MiningResource, "r_1");
    ASSERT_NE(counter, nullptr);
    // Comparing addresses proves that the index refers to the island's own record and not to a
    // copy, so later changes through the counter end up in the save.
    EXPECT_EQ(counter, &island->achievement[0]) << "the first record stays indexed";
    // Traced through the load: the first r_1 is indexed with 2, then the later duplicate
    // overwrites that count with 9 instead of becoming a second entry.
    EXPECT_EQ(counter->count, 9) << "and carries the count of the last";
    EXPECT_EQ(DataWrapperQuest::GetAchievement(AchievementType::BuildHouse, "b_07")->count, 1);
    // All five saved records stay in the list, the duplicate and the two with bad types included;
    // they are only left out of the index.
    EXPECT_EQ(island->achievement.size(), 5u) << "a read of an indexed counter adds nothing";
    // Used as an index, 2147483647 would ask for about two billion slots and -4 would point before
    // the table, so types are checked before the table is sized.
    EXPECT_LE(island->achievementDict.size(), 101u) << "a corrupt type number grows no table";
    // Two records carry a bad type, yet the message appears once for the whole load.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "type that does not exist"), 1);
}

TEST_F(MapObjectAccessors, AnimalsAreNumberedPerIdFedAndHarvested) {
    Boot();
    // Listening starts before any feeding, so the counts below cover every OnStartCrafting message
    // this test causes.
    Listen(ZelMessageType::OnStartCrafting);
    for (int i = 0; i < 3; ++i)
        DataWrapperAnimal::CreateAnimal("a_01", {i, 0});
    DataWrapperAnimal::CreateAnimal("a_02", {0, 5});
    // Indexes count from 0 within one id. Three a_01 animals took 0, 1 and 2, and the a_02 made in
    // between has its own 0, so this one gets 3.
    AnimalState* fourth = DataWrapperAnimal::CreateAnimal("a_01", {9, 9});
    EXPECT_EQ(fourth->index, 3);
    EXPECT_EQ(DataWrapperAnimal::GetAnimalState("a_01", 2)->position, Vector2IntSerializable(2, 0));
    EXPECT_EQ(DataWrapperAnimal::GetAnimalState("a_02", 0)->index, 0);
    // Unlike the building lookup, an animal lookup creates nothing: an index that was never given
    // out yields null.
    EXPECT_EQ(DataWrapperAnimal::GetAnimalState("a_01", 7), nullptr);
    DataWrapperAnimal::UpdateAnimalPosition("a_01", 1, {-3, 4});
    EXPECT_EQ(DataWrapperAnimal::GetAnimalState("a_01", 1)->position, Vector2IntSerializable(-3, 4));

    DataWrapperItem::AddItem("m_01", 5);
    // Feeding does four things at once: it stamps the time, takes one m_01 (5 becomes 4), raises
    // the StartCrafting counter under the animal's id and sends one message.
    DataWrapperAnimal::FeedAnimal("a_01", 1);
    EXPECT_EQ(DataWrapperAnimal::GetAnimalState("a_01", 1)->timeStampFeed, testsupport::kAccessorNow);
    EXPECT_EQ(DataWrapperItem::GetItem("m_01"), 4);
    EXPECT_EQ(DataWrapperQuest::GetAchievement(AchievementType::StartCrafting, "a_01")->count, 1);
    // An ASSERT, because the next lines take back() of the received messages, which is undefined
    // on an empty list.
    ASSERT_EQ(recorder.Count(ZelMessageType::OnStartCrafting), 1u);
    EXPECT_EQ(recorder.received.back().Payload<ZelMessageType::OnStartCrafting>().id, "a_01");
    EXPECT_EQ(recorder.received.back().Payload<ZelMessageType::OnStartCrafting>().amount, 1);

    // Harvesting pays two m_04 and sets the stamp back to 0, the value that stands for an unfed
    // animal. The clock has not moved since the feeding.
    DataWrapperAnimal::HarvestAnimal("a_01", 1);
    EXPECT_EQ(DataWrapperAnimal::GetAnimalState("a_01", 1)->timeStampFeed, 0);
    EXPECT_EQ(DataWrapperItem::GetItem("m_04"), 2);

    // An animal without a row is not fed and pays nothing.
    DataWrapperAnimal::FeedAnimal("a_02", 0);
    // The a_02 animal exists as a record but has no row in the sheet, so feeding stops before the
    // stamp and before the message; the message count stays at 1.
    EXPECT_EQ(DataWrapperAnimal::GetAnimalState("a_02", 0)->timeStampFeed, 0);
    EXPECT_EQ(recorder.Count(ZelMessageType::OnStartCrafting), 1u);

    Save();
    ExpectReloadGivesSameState();
}

TEST_F(MapObjectAccessors, FarmPlotsAreNumberedFromOneAndGrowByLevel) {
    Boot();
    // Plots are numbered from 1, while animals start at 0. CreateFarm does not apply the plot
    // limit itself: three plots are made here although level 1 allows two.
    DataWrapperPlant::CreateFarm(Vector2IntSerializable(1, 1));
    DataWrapperPlant::CreateFarm(Vector2IntSerializable(2, 1));
    DataWrapperPlant::CreateFarm(Vector2IntSerializable(3, 1));
    EXPECT_EQ(DataWrapperPlant::GetFarms().back().index, 3);
    DataWrapperPlant::CreatePlant("p_01", 2);
    EXPECT_EQ(DataWrapperPlant::GetFarmStateByIndex(2)->plantId, "p_01");
    EXPECT_EQ(DataWrapperPlant::GetFarmStateByIndex(2)->timeStampPlant, testsupport::kAccessorNow);
    DataWrapperPlant::UpdateFarmPosition(2, Vector2IntSerializable(8, 8));
    EXPECT_EQ(DataWrapperPlant::GetFarmStateByIndex(2)->position, Vector2IntSerializable(8, 8));
    // Saved in the middle so that a planted plot, with its id, stamp and moved position, goes
    // through the files; the save at the end covers the emptied plot.
    Save();
    ExpectReloadGivesSameState();
    // Harvesting keeps the plot and its number and only clears the plant id and the stamp, so the
    // plot can be planted again.
    DataWrapperPlant::HarvestPlant(2);
    EXPECT_EQ(DataWrapperPlant::GetFarmStateByIndex(2)->plantId, "");
    EXPECT_EQ(DataWrapperPlant::GetFarmStateByIndex(2)->timeStampPlant, 0);
    EXPECT_EQ(DataWrapperPlant::GetFarmStateByIndex(9), nullptr);

    // Plots allowed: 2, 2, 3, 3, 5 by level.
    struct Case {
        int level;
        int plots;
        // The next larger number of plots, not a player level: at level 3 the 3 plots are followed
        // by 5. At 5, the highest number, it stays 5, and level 9 uses the last row.
        int next;
    } const cases[] = {{1, 2, 3}, {2, 2, 3}, {3, 3, 5}, {4, 3, 5}, {5, 5, 5}, {9, 5, 5}};
    for (const Case& c : cases) {
        DataWrapperInfo::SetLevel(c.level);
        EXPECT_EQ(DataWrapperPlant::GetFarmLevel(), c.plots) << c.level;
        EXPECT_EQ(DataWrapperPlant::GetNextIncreaseFarmLevel(), c.next) << c.level;
    }
    Save();
    ExpectReloadGivesSameState();
}

TEST_F(MapObjectAccessors, DecorationsKeepOnePerCellAndGoBackToTheStorage) {
    Boot();
    EXPECT_TRUE(DataWrapperDecoration::CreateDecoration("d_01", {2, 2}, true));
    // The cell is the key: a second decoration on (2, 2) is refused whatever its id, while the
    // same id may stand on several cells, as the next line shows.
    EXPECT_FALSE(DataWrapperDecoration::CreateDecoration("d_02", {2, 2}, false));
    EXPECT_TRUE(DataWrapperDecoration::CreateDecoration("d_01", {5, 2}, false));
    EXPECT_EQ(Island().decoration.size(), 2u);
    EXPECT_TRUE(DataWrapperDecoration::GetDecorationStateOnMap({2, 2})->isFlip);
    EXPECT_EQ(DataWrapperDecoration::GetAllDecorationStateOnMap("d_01").size(), 2u);

    // Two harvests in a row both count, bringing rewardCollected to 2. The accessor does not wait
    // between them; it only records the time of the collection.
    DataWrapperDecoration::HarvestDecoration({5, 2});
    DataWrapperDecoration::HarvestDecoration({5, 2});
    EXPECT_EQ(DataWrapperDecoration::GetDecorationStateOnMap({5, 2})->rewardCollected, 2);
    EXPECT_EQ(DataWrapperDecoration::GetDecorationStateOnMap({5, 2})->timeStampCollect,
              testsupport::kAccessorNow);
    // Moving changes the key under which the decoration is found: the old cell must become empty
    // and the new one must answer.
    DataWrapperDecoration::MoveDecoration({5, 2}, {6, 3});
    EXPECT_EQ(DataWrapperDecoration::GetDecorationStateOnMap({5, 2}), nullptr);
    ASSERT_NE(DataWrapperDecoration::GetDecorationStateOnMap({6, 3}), nullptr);

    // A copy on purpose, since a reference would compare the storage with itself and the check
    // could not fail.
    const auto storageBefore = Data().storage;
    DataWrapperDecoration::PutDecorationAway({0, 0});
    EXPECT_EQ(Data().storage, storageBefore) << "an empty cell changes nothing, also not the storage";
    // Putting away removes the record from the island and adds one d_01 to the storage. The other
    // d_01, now on (6, 3), is the one left in the list.
    DataWrapperDecoration::PutDecorationAway({2, 2});
    EXPECT_EQ(DataWrapperStorage::GetObjectInStorage("d_01").count, 1);
    EXPECT_EQ(DataWrapperDecoration::GetDecorationStateOnMap({2, 2}), nullptr);
    EXPECT_EQ(Island().decoration.size(), 1u);

    Save();
    ExpectReloadGivesSameState();
}

TEST_F(MapObjectAccessors, LootAndResourceCellsKeepTheirIndexesInStep) {
    Boot();
    DataWrapperLoot::AddLoot("l_01", {CountObject("m_01", 2)}, {3, 3});
    DataWrapperLoot::AddLoot("l_02", {CountObject("m_02", 1)}, {4, 3});
    ASSERT_NE(DataWrapperLoot::GetLootAtPos({3, 3}), nullptr);
    EXPECT_EQ(DataWrapperLoot::GetLootAtPos({3, 3})->id, "l_01");
    // A second pile on a cell (callers avoid it) stays listed; removing the cell takes both.
    DataWrapperLoot::AddLoot("l_03", {}, {3, 3});
    // The lookup keeps the first pile of a cell; l_03 is in the list but does not replace l_01.
    EXPECT_EQ(DataWrapperLoot::GetLootAtPos({3, 3})->id, "l_01");
    // Both l_01 and l_03 go with the cell, so three piles become one. The l_02 pile moves from the
    // second place in the list to the first, and its lookup entry has to move with it.
    DataWrapperLoot::RemoveLoot({3, 3});
    EXPECT_EQ(DataWrapperLoot::GetLootAtPos({3, 3}), nullptr);
    ASSERT_EQ(Island().loots.size(), 1u);
    EXPECT_EQ(DataWrapperLoot::GetLootAtPos({4, 3})->id, "l_02")
        << "the other cell's index follows the shorter list";
    // Removing from a cell without loot must change nothing.
    DataWrapperLoot::RemoveLoot({9, 9});

    // Asking for a resource cell creates it, with stamp 0 and an empty id.
    ResourceState* cell = DataWrapperResource::GetResourceState({-1, 6});
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->timeStampHarvest, 0);
    EXPECT_EQ(cell->id, "");
    DataWrapperResource::SetResourceHarvestTimestamp({-1, 6});
    // The setter creates a missing cell too: (-1, 6) existed from the read and (2, 7) is new,
    // which makes two states.
    DataWrapperResource::SetResourceHarvestTimestamp({2, 7});
    EXPECT_EQ(Island().resourceStates.size(), 2u);
    // Looked up again instead of read through `cell`, so that the lookup is also tested after a
    // second cell was added.
    EXPECT_EQ(DataWrapperResource::GetResourceState({-1, 6})->timeStampHarvest, testsupport::kAccessorNow);

    Save();
    ExpectReloadGivesSameState();
}

TEST_F(MapObjectAccessors, BridgesAndCharacters) {
    Boot();
    ASSERT_NE(DataWrapperBridge::GetBridgeState("br_1_0"), nullptr);
    EXPECT_TRUE(DataWrapperBridge::GetBridgeState("br_1_0")->isUnlocked) << "a new island's first bridge";
    // Unlocking does not create: a bridge has to be subscribed first, otherwise the call has no
    // state to change.
    DataWrapperBridge::UnlockBridge("br_1_1");
    EXPECT_EQ(DataWrapperBridge::GetBridgeState("br_1_1"), nullptr)
        << "unlocking an unknown bridge adds nothing";
    DataWrapperBridge::SubscribeBridgeState("br_1_1");
    // Subscribing twice adds one state. Together with br_1_0, which a new island already has, that
    // makes two, and the new one starts locked.
    DataWrapperBridge::SubscribeBridgeState("br_1_1");
    EXPECT_EQ(Island().bridgeStates.size(), 2u);
    EXPECT_FALSE(DataWrapperBridge::GetBridgeState("br_1_1")->isUnlocked);
    DataWrapperBridge::UnlockBridge("br_1_1");
    EXPECT_TRUE(DataWrapperBridge::GetBridgeState("br_1_1")->isUnlocked);

    EXPECT_FALSE(DataWrapperCharacter::IsCharacterUnlocked(CharacterName::Franklin));
    EXPECT_TRUE(DataWrapperCharacter::IsCharacterUnlocked(CharacterName::Edwin));
    EXPECT_EQ(DataWrapperCharacter::GetUnlockCharacterCount(), 5);
    DataWrapperCharacter::UnlockCharacter(static_cast<int>(CharacterName::Franklin));
    // Unlocking is idempotent: the second call must not count Franklin again, so 5 becomes 6 and
    // not 7.
    DataWrapperCharacter::UnlockCharacter(static_cast<int>(CharacterName::Franklin));
    EXPECT_EQ(DataWrapperCharacter::GetUnlockCharacterCount(), 6);
    EXPECT_TRUE(DataWrapperCharacter::IsCharacterUnlocked(CharacterName::Franklin));

    Save();
    ExpectReloadGivesSameState();
}

TEST_F(MapObjectAccessors, PerIslandStampsHaveOneSlotPerIslandIdAndGuardTheirIndex) {
    Boot();
    // The sheet's ids run to 10 with gaps: the lists are indexed by id, so they need ten slots.
    EXPECT_EQ(Data().mapInitTimeStamps.size(), 10u);
    // Ids start at 1, so island 10 uses the last of the ten slots.
    DataWrapperMap::SetMapInitTimeStamp(10, 123);
    DataWrapperMap::SetMapEventTimeEnd(10, 456);
    EXPECT_EQ(DataWrapperMap::GetMapInitTimeStamp(10), 123);
    EXPECT_EQ(DataWrapperMap::GetMapEventTimeEnd(10), 456);
    EXPECT_EQ(Data().mapEventTimeEnd.size(), 10u);
    // The edges on both sides: 0 and -1 lie below the first id, 11 is one past the last slot and
    // 1000 is far outside. Writes are dropped, reads give 0 and the lists do not grow.
    for (int id : {0, -1, 11, 1000}) {
        DataWrapperMap::SetMapInitTimeStamp(id, 9);
        DataWrapperMap::SetMapEventTimeEnd(id, 9);
        EXPECT_EQ(DataWrapperMap::GetMapInitTimeStamp(id), 0) << id;
        EXPECT_EQ(DataWrapperMap::GetMapEventTimeEnd(id), 0) << id;
    }
    EXPECT_EQ(Data().mapInitTimeStamps.size(), 10u);
    EXPECT_GT(log.Count(engine::LogLevel::Error, "is not in the island sheet"), 0);

    // A saved list longer than the sheet keeps its entries.
    Data().mapInitTimeStamps.resize(12, 7);
    // This call only lengthens a short list and never cuts a long one. The read of id 12 then
    // succeeds, so the range check follows the length of the list and not the sheet.
    DataWrapperMap::AddMapInitTimeStampIfNeeded();
    EXPECT_EQ(DataWrapperMap::GetMapInitTimeStamp(12), 7);

    Save();
    ExpectReloadGivesSameState();
}

TEST_F(MapObjectAccessors, TheEventIslandOpensByItsSheetWindowAndThePlayersOwnEnd) {
    // Sheet: open from 1/12/2025 to 31/1/2026, 14 active days; now is 1/1/2026.
    Boot();
    const int32_t now = testsupport::kAccessorNow;
    struct Case {
        const char* name;
        int32_t clock;
        // The player's own end of the event; 0 means the player has not entered it, and then the
        // sheet window alone decides.
        int32_t storedEnd;
        bool active;
        // The stored end after the query. It differs from storedEnd only in the two repaired
        // cases, where the offset TIME_DIFFERENT has been added back.
        int32_t endAfter;
    } const cases[] = {
        {"window open, not entered", now, 0, true, 0},
        {"before the window", now - 60 * kDay, 0, false, 0},
        {"window over, not entered", now + 40 * kDay, 0, false, 0},
        {"entered, end ahead", now, now + 5 * kDay, true, now + 5 * kDay},
        {"entered, more days left than active", now, now + 20 * kDay, false, now + 20 * kDay},
        {"entered, exactly the active days left", now, now + 14 * kDay + 100, true, now + 14 * kDay + 100},
        {"entered, end passed", now, now - 10, false, now - 10},
        {"end passed but window still open", now + 20 * kDay, now, false, now},
        {"an end counted from 2000 is repaired", now, now + 3 * kDay - Utils::TIME_DIFFERENT, true,
         now + 3 * kDay},
        {"repaired end still in the past", now, now - 2 * kDay - Utils::TIME_DIFFERENT, false,
         now - 2 * kDay},
    };
    // Days left are compared as whole days: 14 * 86400 + 100 = 1209700 seconds still counts as 14
    // and is active, while 20 days exceed the 14 active days and are refused. A passed end closes
    // the island even while the sheet window is open, as with the clock at now + 20 days.
    for (const Case& c : cases) {
        SetNow(c.clock);
        DataWrapperMap::SetMapEventTimeEnd(10, c.storedEnd);
        EXPECT_EQ(DataWrapperMap::IsMapEventActive(10), c.active) << c.name;
        EXPECT_EQ(DataWrapperMap::GetMapEventTimeEnd(10), c.endAfter) << c.name;
        // Saved in every round, so each form of the end goes through the files, including a
        // repaired one.
        Save();
        ExpectReloadGivesSameState();
    }
    EXPECT_FALSE(DataWrapperMap::IsMapEventActive(3)) << "an island without an event row is never open";
}

TEST_F(MapObjectAccessors, WithoutACurrentIslandEveryPerIslandAccessorLogsAndDoesNothing) {
    Boot();
    // Gives the player feed, so that a FeedAnimal that wrongly went on without an island would
    // have something to take and show up in the comparison below.
    DataWrapperItem::AddItem("m_01", 5);
    Island().toolStates.emplace_back("t_01", testsupport::kAccessorNow);
    // Taken after the entry was added, and it points into island 1's list. It stays usable because
    // no call below may add or remove a tool.
    ToolState* entry = &Island().toolStates.back();
    // Both snapshots are taken while island 1 is still current, because Island() needs a current
    // island.
    const std::string recordBefore = engine::JsonRecord::ToJson(Data());
    const std::string islandBefore = engine::JsonRecord::ToJson(Island());
    // A cloud copy that held no island 1 leaves no current island.
    DataWrapperInfo::SetCurrentMap(nullptr);
    // Each call carries its own expectation on the returned value: null, empty, false or -1. The
    // name only tells which call failed.
    struct Case {
        const char* name;
        std::function<void()> call;
    };
    // One entry for each accessor that needs a current island; an accessor added later with the
    // same need belongs in this list too.
    const Case cases[] = {
        {"GetBuildingState", [] { EXPECT_EQ(DataWrapperBuilding::GetBuildingState("b_02"), nullptr); }},
        {"CreateBuilding", [] { EXPECT_EQ(DataWrapperBuilding::CreateBuilding("b_02", {}), nullptr); }},
        {"GetBuildingLevel", [] { EXPECT_EQ(DataWrapperBuilding::GetBuildingLevel("b_02"), -1); }},
        {"UpdateBuildingPosition", [] { DataWrapperBuilding::UpdateBuildingPosition("b_02", {}); }},
        {"CreateAnimal", [] { EXPECT_EQ(DataWrapperAnimal::CreateAnimal("a_01", {}), nullptr); }},
        {"GetAnimalState", [] { EXPECT_EQ(DataWrapperAnimal::GetAnimalState("a_01", 0), nullptr); }},
        {"UpdateAnimalPosition", [] { DataWrapperAnimal::UpdateAnimalPosition("a_01", 0, {}); }},
        {"FeedAnimal", [] { DataWrapperAnimal::FeedAnimal("a_01", 0); }},
        {"HarvestAnimal", [] { DataWrapperAnimal::HarvestAnimal("a_01", 0); }},
        {"CreateFarm", [] { DataWrapperPlant::CreateFarm({}); }},
        {"GetFarms", [] { EXPECT_TRUE(DataWrapperPlant::GetFarms().empty()); }},
        {"GetFarmStateByIndex", [] { EXPECT_EQ(DataWrapperPlant::GetFarmStateByIndex(1), nullptr); }},
        {"CreatePlant", [] { DataWrapperPlant::CreatePlant("p_01", 1); }},
        {"HarvestPlant", [] { DataWrapperPlant::HarvestPlant(1); }},
        {"CreateDecoration",
         [] { EXPECT_FALSE(DataWrapperDecoration::CreateDecoration("d_01", {}, false)); }},
        {"GetAllDecorationStateOnMap",
         [] { EXPECT_TRUE(DataWrapperDecoration::GetAllDecorationStateOnMap("d_01").empty()); }},
        {"MoveDecoration",
         [] {
             DataWrapperDecoration::MoveDecoration({}, {1, 1});
         }},
        {"PutDecorationAway", [] { DataWrapperDecoration::PutDecorationAway({}); }},
        {"HarvestDecoration", [] { DataWrapperDecoration::HarvestDecoration({}); }},
        {"AddLoot", [] { DataWrapperLoot::AddLoot("l_01", {}, {}); }},
        {"RemoveLoot", [] { DataWrapperLoot::RemoveLoot({}); }},
        {"GetLootAtPos", [] { EXPECT_EQ(DataWrapperLoot::GetLootAtPos({}), nullptr); }},
        {"GetResourceState", [] { EXPECT_EQ(DataWrapperResource::GetResourceState({}), nullptr); }},
        {"SetResourceHarvestTimestamp", [] { DataWrapperResource::SetResourceHarvestTimestamp({}); }},
        {"SubscribeBridgeState", [] { DataWrapperBridge::SubscribeBridgeState("br_1_2"); }},
        {"UnlockBridge", [] { DataWrapperBridge::UnlockBridge("br_1_0"); }},
        {"GetBridgeState", [] { EXPECT_EQ(DataWrapperBridge::GetBridgeState("br_1_0"), nullptr); }},
        {"GetAchievement",
         [] { EXPECT_EQ(DataWrapperQuest::GetAchievement(AchievementType::BuildHouse, "b_02"), nullptr); }},
        {"UnlockNewQuests", [] { EXPECT_TRUE(DataWrapperQuest::UnlockNewQuests().empty()); }},
        {"ForceUnlockQuest", [] { DataWrapperQuest::ForceUnlockQuest("q1_02"); }},
        {"GetAllActiveQuests", [] { EXPECT_TRUE(DataWrapperQuest::GetAllActiveQuests().empty()); }},
        {"GetQuestState", [] { EXPECT_EQ(DataWrapperQuest::GetQuestState("q1_01"), nullptr); }},
        {"GetOrderSource", [] { EXPECT_EQ(DataWrapperOrder::GetOrderSource("boat"), nullptr); }},
        {"RenewOrderSource", [] { DataWrapperOrder::RenewOrderSource("boat", {1}); }},
        {"RenewOrderSourceFirstTime", [] { DataWrapperOrder::RenewOrderSourceFirstTime("boat"); }},
        {"ResetOrder", [] { DataWrapperOrder::ResetOrder("boat", 0); }},
        {"CompleteOrder", [] { DataWrapperOrder::CompleteOrder("boat", 0); }},
        {"GetAllOrdersOfSource", [] { EXPECT_TRUE(DataWrapperOrder::GetAllOrdersOfSource("boat").empty()); }},
        {"CraftTool", [] { EXPECT_EQ(DataWrapperTool::CraftTool("t_01"), nullptr); }},
        {"GetCraftingToolsByBuildingId",
         [] { EXPECT_TRUE(DataWrapperTool::GetCraftingToolsByBuildingId("b_10").empty()); }},
        {"GetAllCraftingTools", [] { EXPECT_TRUE(DataWrapperTool::GetAllCraftingTools().empty()); }},
        {"GetAllToolStatesById", [] { EXPECT_TRUE(DataWrapperTool::GetAllToolStatesById("t_01").empty()); }},
        {"ForceCompleteTool", [entry] { DataWrapperTool::ForceCompleteTool(entry); }},
        {"CancelCraftTool", [entry] { DataWrapperTool::CancelCraftTool(entry); }},
        {"HarvestTool", [entry] { DataWrapperTool::HarvestTool(entry); }},
        {"HarvestSalvageTool", [entry] { DataWrapperTool::HarvestSalvageTool(entry); }},
        {"SortCraftToolByBuildingId", [] { DataWrapperTool::SortCraftToolByBuildingId("b_10"); }},
    };
    for (const Case& c : cases) {
        // Cleared for every case, so an error logged by an earlier call cannot satisfy this one.
        log.Clear();
        c.call();
        // At least one and not exactly one, since an accessor may reach the missing island through
        // another accessor and log again.
        EXPECT_GE(log.Count(engine::LogLevel::Error, "no island is being played"), 1) << c.name;
    }
    EXPECT_EQ(engine::JsonRecord::ToJson(Data()), recordBefore) << "nothing is paid, granted or refunded";
    // Island 1 has to be current again before Island() can be compared with its snapshot.
    DataWrapperInfo::SetCurrentMap(DataWrapperMap::GetAllMaps().front());
    EXPECT_EQ(engine::JsonRecord::ToJson(Island()), islandBefore)
        << "the island that is not played is not touched";
}

TEST_F(MapObjectAccessors, AnIslandBeyondAShortIslandSheetIsPlayedWithoutACrash) {
    // The sheet names islands 1 to 3 only; the player is on island 10 (a newer build's island).
    sheets["ConfigMapDatas"] = R"([{"mapId":1},{"mapId":2},{"mapId":3}])";
    // Gives island 10 a side quest sheet although the island sheet does not name it, so that
    // InitSideQuest below has a line to start.
    sheets["side_quest_10"] = R"({"mapId":10,"quests":[{"id":"sq10_01"}]})";
    Boot();
    PlayerPrefController::SetCurrentMap(10);
    DataWrapperInfo::SetCurrentMap(controller->LoadMapData(10, false));
    ASSERT_EQ(Island().id, 10);
    // Drops what loading logged, so the errors counted below come from the accessor calls alone.
    log.Clear();
    EXPECT_TRUE(DataWrapperQuest::UnlockNewQuests().empty()) << "no quest index slot for island 10";
    // The list has three slots, for islands 1 to 3, so island 10 has none: the write is dropped,
    // the read gives 0 and the size stays 3.
    DataWrapperMap::SetMapInitTimeStamp(10, 77);
    DataWrapperMap::SetMapEventTimeEnd(10, 77);
    EXPECT_EQ(DataWrapperMap::GetMapInitTimeStamp(10), 0);
    EXPECT_EQ(DataWrapperMap::GetMapEventTimeEnd(10), 0);
    EXPECT_EQ(Data().mapInitTimeStamps.size(), 3u);
    // The event row is independent of the island sheet. The refused write leaves the end reading
    // 0, which counts as not entered, so the window decides.
    EXPECT_TRUE(DataWrapperMap::IsMapEventActive(10)) << "the sheet window is open and the player has no end";
    EXPECT_GE(log.Count(engine::LogLevel::Error), 3) << "each refused index is logged";

    // The island's own records work as on any island.
    DataWrapperQuest::InitSideQuest(10);
    ASSERT_NE(DataWrapperQuest::GetSideQuestByMap(10), nullptr);
    EXPECT_EQ(DataWrapperQuest::GetAchievement(AchievementType::BuildHouse, "b_02")->count, -1);
    DataWrapperBuilding::CreateBuilding("b_02", Vector2IntSerializable(1, 2));
    Save();
    ExpectReloadGivesSameState();
}

} // namespace
