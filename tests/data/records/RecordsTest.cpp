// The saved records: exact JSON of new records, lenient reading, the saved count's forms and the cell
// indexes.
#include "core/utils/Utils.h"
#include "data/records/saved/CountObject.h"
#include "data/records/saved/GameData.h"
#include "data/records/saved/MapState.h"
#include "data/records/saved/QuestState.h"
#include "data/records/saved/Vector3Serializable.h"
#include "engine/base/Log.h"
#include "engine/base/TextEncoding.h"
#include "engine/serial/JsonRecord.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using engine::JsonRecord;
using game::CountObject;
using game::GameData;
using game::MapState;

// The expected text is compared character by character, so member order and default values are
// both part of it. The count in an inventory row is quoted text ("70"), while level and exp are
// bare numbers. Adding, moving or renaming a saved member, or changing a default, has to be
// matched here.
const char* const kNewGameData =
    R"({"level":1,"exp":0,"expCave":0,"levelCave":0,"energyAddTimeStamp":0,"unlockCharacter":[0,1,3,4,5],)"
    R"("maps":[],"inventory":[{"id":"ss_000","count":"70"}],"storage":[],"foods":[],"tutorials":[],)"
    R"("iapPackBought":[],"dialogs":[],"questsCompleted":[],"passiveTutorialCompleted":[],"isPlayingTutorial":false,)"
    R"("piggyBankState":{"target":0,"progress":0,"hasShowTut":false,"fullTimeStamp":0,"hideTimeStamp":0},)"
    R"("wishingTreeState":{"hasShowTut":false,"initTimeStamp":0,"hasWatchAds":false},"totalPlayTime":0,)"
    R"("dayPlayed":[],"firstDayTimeStamp":0,"mapDataCount":1,"randomQuest":{"id":"t_01","count":"1"},)"
    R"("dailyQuestState":{"timeStampInit":0,"hasReceiveReward":false,"activeQuests":[]},"dailyQuestCompleted":[],)"
    R"("hasReplaceCloudZone":[],"growthPackClaim":[],"caveQuestStates":[],"caveQuestsCompleted":[],)"
    R"("sideQuestStates":[],"mapInitTimeStamps":[],"mapEventTimeEnd":[],"activeEvents":[],)"
    R"("finishedEventTriggerPoints":[],"iapTransactions":[]})";

// The bridge id is built from the island's number: CreateNew(1) gives br_1_0, already unlocked,
// and the other lists start empty.
const char* const kNewIsland1 =
    R"({"id":1,"mineralAdsInitTimeStamp":[],"bridgeStates":[{"id":"br_1_0","isUnlocked":true,"upgradeCompleted":[]}],)"
    R"("buildingStates":[],"toolStates":[],"resourceStates":[],"animalStates":[],"farmStates":[],"questStates":[],)"
    R"("questsCompleted":[],"orderSources":[],"loots":[],"clouds":[],"cloudStates":[],"achievement":[],)"
    R"("decoration":[],"wheelState":{"resetTimeStamp":0,"progress":0,"freeSpinToday":true,"adsSpinToday":0}})";

// Each text is written, read and written again. Equal text the second time shows that the reader
// took in what the writer put out, without comparing members one by one.
TEST(SavedRecords, NewRecordsWriteTheExactSavedTextAndReadBackEqual) {
    EXPECT_EQ(JsonRecord::ToJson(GameData{}), kNewGameData);
    EXPECT_EQ(JsonRecord::ToJson(MapState::CreateNew(1)), kNewIsland1);

    // The reader's result can be empty, so ASSERT_TRUE stops the test before the dereference
    // below.
    auto game = JsonRecord::FromJson<GameData>(kNewGameData);
    ASSERT_TRUE(game);
    EXPECT_EQ(JsonRecord::ToJson(*game), kNewGameData);
    auto island = JsonRecord::FromJson<MapState>(kNewIsland1);
    ASSERT_TRUE(island);
    EXPECT_EQ(JsonRecord::ToJson(*island), kNewIsland1);
}

// Puts at least one entry into many of the nested lists, so that the element records are written
// and read too and not just empty brackets.
TEST(SavedRecords, FilledRecordsRoundTrip) {
    GameData game;
    game.level = 17;
    // The counts cover a negative value and 2147483647, the largest 32-bit int. One more than that
    // is refused on reading, as the count test below shows.
    game.inventory = {{"ss_000", 12}, {"m_01", -5}, {"t_03", 2147483647}};
    game.tutorials = {"tt1_1_2", "tt_energy"};
    game.sideQuestStates.emplace_back();
    game.sideQuestStates.back().quests.emplace_back("sq3_01");
    game.activeEvents.push_back({"ev_1", "tp_2", 40, {1, 2}});
    game.dailyQuestState.activeQuests.emplace_back("dq_01");
    game.randomQuest = {"t_07", 4};

    MapState island = MapState::CreateNew(4);
    island.buildingStates.emplace_back("b_02", game::Vector2IntSerializable(3, -2));
    island.buildingStates.back().level = 3;
    island.buildingStates.back().cookingStates.push_back({40, 1767225600});
    island.resourceStates.emplace_back(game::Vector2IntSerializable(1, 2));
    island.loots.emplace_back("r_010", std::vector<CountObject>{{"m_02", 3}},
                              game::Vector2IntSerializable(5, 5));
    island.orderSources.emplace_back("os_01", std::vector<game::OrderState>{{"o_001", {"m_01", 6}}});
    island.toolStates.emplace_back("t_02", 1767225600);
    island.decoration.emplace_back("d_01", game::Vector2IntSerializable(-7, 8));
    island.decoration.back().isFlip = true;

    std::string gameText = JsonRecord::ToJson(game);
    auto gameBack = JsonRecord::FromJson<GameData>(gameText);
    ASSERT_TRUE(gameBack);
    EXPECT_EQ(JsonRecord::ToJson(*gameBack), gameText);
    // Equal texts alone would not notice a member dropped by the writer, since both texts would
    // lack it. Comparing the lists that were read with the original objects catches that.
    EXPECT_EQ(gameBack->inventory, game.inventory);
    EXPECT_EQ(gameBack->activeEvents, game.activeEvents);

    std::string islandText = JsonRecord::ToJson(island);
    auto islandBack = JsonRecord::FromJson<MapState>(islandText);
    ASSERT_TRUE(islandBack);
    EXPECT_EQ(JsonRecord::ToJson(*islandBack), islandText);
    EXPECT_EQ(islandBack->buildingStates, island.buildingStates);
    EXPECT_EQ(islandBack->orderSources, island.orderSources);
    EXPECT_EQ(islandBack->decoration, island.decoration);
}

TEST(SavedRecords, ReadingMatchesByNameKeepsDefaultsAndIgnoresUnknownMembers) {
    // In randomQuest the count stands before the id, and an unknown member holds a nested array
    // and object. The reader has to skip that whole value and still reach level, which follows it.
    auto game = JsonRecord::FromJson<GameData>(
        R"({"randomQuest":{"count":"3","id":"t_05","extra":1},"unknown":{"a":[1,{"b":2}]},"level":7,)"
        R"("piggyBankState":{"progress":9}})");
    ASSERT_TRUE(game);
    EXPECT_EQ(game->level, 7);
    EXPECT_EQ(game->exp, 0);
    EXPECT_EQ(game->unlockCharacter, (std::vector<int>{0, 1, 3, 4, 5}));
    // An absent list is not an empty one: inventory keeps the 70 of ss_000 that a new record
    // starts with.
    EXPECT_EQ(game->inventory, std::vector<CountObject>{CountObject("ss_000", 70)});
    EXPECT_EQ(game->randomQuest, CountObject("t_05", 3));
    EXPECT_EQ(game->piggyBankState.progress, 9);
    EXPECT_EQ(game->mapDataCount, 1);

    // Inside wheelState only progress is given, so the defaults have to hold for nested records as
    // well as at the top level.
    auto island = JsonRecord::FromJson<MapState>(R"({"wheelState":{"progress":2},"id":9})");
    ASSERT_TRUE(island);
    EXPECT_EQ(island->id, 9);
    EXPECT_TRUE(island->wheelState.freeSpinToday) << "an absent member keeps the constructor's value";
    EXPECT_EQ(island->wheelState.progress, 2);

    // A wrong type in a plain member such as id gives no record at all. A count is treated
    // differently: unreadable text there becomes 1 and the record still loads.
    EXPECT_FALSE(JsonRecord::FromJson<MapState>(R"({"id":"one"})"))
        << "text that is not the record fails whole";
    EXPECT_FALSE(JsonRecord::FromJson<GameData>("not json"));
}

TEST(SavedRecords, PlayerRecordNeverCarriesIslands) {
    GameData game;
    // An island is put in first, so that the empty "maps" in the text proves the writer leaves
    // islands out rather than that there were none.
    game.maps.push_back(std::make_shared<MapState>(MapState::CreateNew(1)));
    std::string text = JsonRecord::ToJson(game);
    EXPECT_NE(text.find(R"("maps":[],)"), std::string::npos);
    EXPECT_EQ(game.maps.size(), 1u) << "writing leaves the loaded islands in place";

    // The text does carry an island here. The reader has to drop it and carry on, which the level
    // after it shows.
    auto back = JsonRecord::FromJson<GameData>(R"({"maps":[{"id":3,"loots":[{"id":"x"}]}],"level":4})");
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->maps.empty()) << "islands come only from their own files";
    EXPECT_EQ(back->level, 4);

    // GetClone copies the record's own lists but only the pointers to the islands. A new tutorial
    // in the clone stays out of the original, whereas a change to an island through the clone
    // would show in both.
    GameData clone = game.GetClone();
    clone.tutorials.push_back("tt1_0");
    EXPECT_TRUE(game.tutorials.empty());
    EXPECT_EQ(clone.maps.front(), game.maps.front()) << "a clone shares the island records";
}

// Builds a count in the earlier saved form: the XOR runs over UTF-16 units, and the result is
// turned into UTF-8 because a JSON string must hold that.
std::string Scrambled(const std::u16string& text) {
    return engine::TextEncoding::Utf16ToUtf8(game::Utils::XOROperator(text));
}

TEST(SavedRecords, CountReadsEveryFormAndFallsBackToOne) {
    // The count is a JSON value and not a string, so one table can hold text, numbers and a
    // boolean. The logged flag is true exactly in the rows where the reader falls back to 1.
    struct Case {
        const char* name;
        nlohmann::json count;
        int expected;
        bool logged;
    };
    // The edges are the rows to keep: 3.0 is whole and reads as 3, while 1.5 is not rounded but
    // becomes 1. 2147483648 is one above the largest 32-bit int and also becomes 1, neither
    // wrapped nor clamped.
    const Case cases[] = {
        {"decimal text", "70", 70, false},
        {"negative text", "-5", -5, false},
        {"text with spaces and a sign", " +12 ", 12, false},
        {"plain number", 70, 70, false},
        {"whole number with fraction", 3.0, 3, false},
        {"earlier scrambled form", Scrambled(u"250"), 250, false},
        {"scrambled form cut at its first lowercase letter", Scrambled(u"42count"), 42, false},
        {"garbage", "abc", 1, true},
        {"empty text", "", 1, true},
        {"beyond 32 bits", "2147483648", 1, true},
        {"fraction", 1.5, 1, true},
        {"boolean", true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each row keeps the message of one row from satisfying the check of the
        // next.
        engine::LogCapture log;
        nlohmann::json row = {{"id", "m_01"}, {"count", c.count}};
        auto value = JsonRecord::FromJson<CountObject>(row.dump());
        ASSERT_TRUE(value) << "an unreadable count never fails the record";
        EXPECT_EQ(value->id, "m_01");
        EXPECT_EQ(value->count, c.expected);
        // Compared in both directions: a fallback has to leave a message, and a count that reads
        // well must not.
        EXPECT_EQ(log.Contains("after deserializing"), c.logged);
    }

    // One bad count in a list harms only its own entry: "a" becomes 1 while "b" keeps its 9. The
    // log has to name the place, since the value 1 looks like an ordinary count afterwards.
    engine::LogCapture log;
    auto inventory =
        JsonRecord::FromJson<GameData>(R"({"inventory":[{"id":"a","count":"x"},{"id":"b","count":"9"}]})");
    ASSERT_TRUE(inventory);
    EXPECT_EQ(inventory->inventory, (std::vector<CountObject>{{"a", 1}, {"b", 9}}));
    EXPECT_TRUE(log.Contains("Can not parse value of ")) << "the format's own error";
    EXPECT_TRUE(log.Contains("(the count \"x\" at inventory[0].count)")) << "the text as saved, and where";

    // Where the read refuses stand-ins (design sheets), the count fails the read, naming its place.
    std::string error;
    // With refuseStandIns the same "x" that became 1 above gives no record, and the reason goes
    // into error instead.
    const engine::JsonReadOptions exact{.numbersAsText = false, .refuseStandIns = true};
    EXPECT_FALSE(JsonRecord::FromJson<GameData>(R"({"inventory":[{"id":"a","count":"x"}]})", &error, exact));
    EXPECT_EQ(error, "inventory[0].count: the count \"x\" is not a whole number");
    EXPECT_TRUE(JsonRecord::FromJson<GameData>(R"({"inventory":[{"id":"a","count":7}]})", &error, exact))
        << "a whole number stands for itself";

    // A null count does not fail the record either. The result is 1, which is also the count a new
    // record's randomQuest holds.
    auto keeps = JsonRecord::FromJson<GameData>(R"({"randomQuest":{"id":"t_02","count":null}})");
    ASSERT_TRUE(keeps);
    EXPECT_EQ(keeps->randomQuest.count, 1);

    // Writing uses quoted decimal text with its sign, the form of the table's first two rows.
    EXPECT_EQ(JsonRecord::ToJson(CountObject("m_01", -5)), R"({"id":"m_01","count":"-5"})");
}

// Zero() equals a count of 0 for ss_004 but not a count of 1. Ids compare by exact letters, so "a"
// and "A" are different items.
TEST(SavedRecords, CountEqualityAndHash) {
    EXPECT_TRUE(CountObject::Equals(CountObject::Zero(), CountObject("ss_004", 0)));
    EXPECT_FALSE(CountObject::Equals(CountObject::Zero(), CountObject("ss_004", 1)));
    EXPECT_FALSE(CountObject::Equals(CountObject("a", 1), CountObject("A", 1)));
    // Equal values must hash alike, or a hash container would lose them. The unequal pair shows
    // that the count takes part in the hash; unequal hashes are not a general promise, as hashes
    // may collide.
    EXPECT_EQ(CountObject::GetHashCode({"m_01", 3}), CountObject::GetHashCode({"m_01", 3}));
    EXPECT_NE(CountObject::GetHashCode({"m_01", 3}), CountObject::GetHashCode({"m_01", 4}));
}

// Pins the defaults that are not zero as well: a building starts at level -1 and a side quest at
// milestone 1.
TEST(SavedRecords, SmallRecordsWriteTheirZeroForms) {
    EXPECT_EQ(JsonRecord::ToJson(game::FarmState{}),
              R"({"index":0,"plantId":"","position":{"x":0,"y":0},"timeStampPlant":0})");
    EXPECT_EQ(JsonRecord::ToJson(game::EventState{}),
              R"({"id":"","triggerPoint":"","score":0,"rewardsClaimed":[]})");
    EXPECT_EQ(
        JsonRecord::ToJson(game::BuildingState("b_02")),
        R"({"id":"b_02","position":{"x":0,"y":0},"level":-1,"upgradeCompleted":[],"timeStampCollect":0,"cookingStates":[]})");
    EXPECT_EQ(
        JsonRecord::ToJson(game::SideQuestState{}),
        R"({"mapId":0,"initTimeStamp":0,"currentPoint":0,"progress":0,"currentMilestone":1,"completed":false,"rewardReceived":[],"quests":[]})");
    EXPECT_EQ(
        JsonRecord::ToJson(game::OrderState("o_001", {"m_01", 6})),
        R"({"index":0,"id":"o_001","requirement":{"id":"m_01","count":"6"},"timeStampRefresh":0,"isCompleted":false})");
}

TEST(SavedRecords, ComputedPropertiesAndConstructors) {
    // Level -1 is a building that is known but not on the map. Level 0 already counts as existing,
    // so the check has to stay at that boundary.
    game::BuildingState building("b_02");
    EXPECT_FALSE(building.ExistedOnMap());
    building.level = 0;
    EXPECT_TRUE(building.ExistedOnMap());

    game::AnimalState animal("a_01", {1, 1});
    EXPECT_TRUE(animal.IsHungry());
    animal.timeStampFeed = 5;
    EXPECT_FALSE(animal.IsHungry());

    game::OrderSourceState board("os_01", {{"o_1", {"m_01", 1}}, {"o_2", {"m_02", 1}}, {"o_3", {"m_03", 1}}});
    // Completes the first and third of three orders, so CompleteCount has to return 2 wherever the
    // completed ones stand in the list.
    board.orders[0].isCompleted = board.orders[2].isCompleted = true;
    EXPECT_EQ(board.CompleteCount(), 2);
    EXPECT_FALSE(board.orders[1].IsRefreshing());

    game::QuestData withDialog;
    withDialog.id = "q1_01";
    withDialog.mapId = 1;
    withDialog.dialogId = "dl_q1_01";
    game::QuestData silent = withDialog;
    // The copy differs from withDialog only in its empty dialogId, so that alone decides how
    // hasPlayDialog starts.
    silent.dialogId.clear();
    game::QuestState waiting(withDialog, 1000);
    EXPECT_FALSE(waiting.hasPlayDialog);
    EXPECT_EQ(waiting.spawnTimestamp, 1000);
    EXPECT_EQ(waiting.mapId, 1);
    EXPECT_TRUE(game::QuestState(silent, 1000).hasPlayDialog) << "a quest without dialog counts it as played";
    // The two states differ in spawn time (1000 and 5) and in hasPlayDialog, yet count as equal:
    // Equals looks at neither.
    EXPECT_TRUE(waiting.Equals(game::QuestState(silent, 5)));

    // The cell converts from the engine's vector and back without a cast. A Vector2 has no third
    // part, so z becomes 0 below.
    game::Vector2IntSerializable cell(engine::Vector2Int(4, -3));
    engine::Vector2Int grid = cell;
    EXPECT_EQ(grid, engine::Vector2Int(4, -3));
    game::Vector3Serializable flat(engine::Vector2(1.5f, 2.5f));
    EXPECT_EQ(static_cast<engine::Vector3>(flat), engine::Vector3(1.5f, 2.5f, 0));
}

TEST(SavedRecords, CellIndexesKeepTheFirstRecordOfACellAndSurviveGrowth) {
    MapState island;
    // Two resources share cell (2, 3) on purpose, to fix which of them a lookup returns.
    island.resourceStates = {game::ResourceState({2, 3}), game::ResourceState({2, 3}),
                             game::ResourceState({4, 4})};
    island.resourceStates[0].id = "first";
    island.resourceStates[1].id = "second";
    island.cloudStates = {{"c_1", {0, 0}, true}, {"c_2", {0, 0}, false}};
    island.loots = {{"l_1", {}, {1, 1}}, {"l_2", {}, {1, 1}}, {"l_3", {}, {9, 9}}};
    // The lists above were filled directly, so the indexes have to be built from them before the
    // Find calls.
    island.UpdateDictionary();

    ASSERT_NE(island.FindResource({2, 3}), nullptr);
    EXPECT_EQ(island.FindResource({2, 3})->id, "first");
    EXPECT_EQ(island.FindCloud({0, 0})->id, "c_1");
    EXPECT_EQ(island.FindLoot({1, 1})->id, "l_1");
    EXPECT_EQ(island.FindResource({7, 7}), nullptr);

    // A thousand additions, on cells 100 to 1099, make the vector move its elements. An index of
    // raw element addresses would then dangle. AddResource also has to index each new record
    // itself, since UpdateDictionary is not called again.
    for (int i = 0; i < 1000; ++i)
        island.AddResource(game::ResourceState({100 + i, 0}));
    EXPECT_EQ(island.FindResource({2, 3})->id, "first") << "growing the list keeps the index valid";
    EXPECT_EQ(island.FindResource({1099, 0})->position, game::Vector2IntSerializable(1099, 0));

    // Copying the island must not carry over references into the original's lists, or the write
    // through copy would change island.
    MapState copy = island;
    copy.FindResource({2, 3})->id = "changed";
    EXPECT_EQ(island.FindResource({2, 3})->id, "first") << "a copy's index points into the copy";

    // The result tells whether a loot was there, so the second call on the same cell returns false
    // and the list stays at two.
    EXPECT_TRUE(island.RemoveLoot({9, 9}));
    EXPECT_FALSE(island.RemoveLoot({9, 9}));
    EXPECT_EQ(island.loots.size(), 2u);
    // Removes one record and not the whole cell: l_1 goes, and the index has to move on to l_2
    // instead of dropping the cell.
    EXPECT_TRUE(island.RemoveLoot({1, 1}));
    ASSERT_NE(island.FindLoot({1, 1}), nullptr) << "the other loot of the cell now shows";
    EXPECT_EQ(island.FindLoot({1, 1})->id, "l_2");

    std::string text = JsonRecord::ToJson(island);
    EXPECT_EQ(text.find("Dict"), std::string::npos) << "indexes are never written";
}

} // namespace
