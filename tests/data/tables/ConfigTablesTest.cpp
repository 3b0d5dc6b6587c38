// The design tables over sheets given as remote values: look-ups, clamps, derived values and the override
// rules.
#include "ShippedContentFixture.h"
#include "data/tables/ConfigController.h"
#include "data/tables/ConfigWrapperBuilding.h"
#include "data/tables/ConfigWrapperDialog.h"
#include "data/tables/ConfigWrapperItem.h"
#include "data/tables/ConfigWrapperLevel.h"
#include "data/tables/ConfigWrapperMap.h"
#include "data/tables/ConfigWrapperOrder.h"
#include "data/tables/ConfigWrapperQuest.h"
#include "data/tables/ConfigWrapperResource.h"
#include "engine/io/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/services/CloudRemoteConfig.h"
#include "platform/FirebaseServiceController.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace game;

namespace {

// Loads the design tables from sheets set as remote values or written to a temporary folder, then
// queries them through the static look-ups of the ConfigWrapper classes. A case first sets its
// texts, then lets a ConfigController read them, and a changed text counts only after another
// load. Sheets a case does not set come from the shipped content. Island blocks and remote quest
// rows are laid over the sheets during the load, and the log kept by the fixture shows which texts
// were refused.
class ConfigTables : public testsupport::NeedsShippedContent, public testsupport::EngineFixture {
protected:
    // Remote values are used only once the services report that they are ready, so the flag is set
    // by hand here. A case that wants the shipped texts clears it before loading.
    ConfigTables() {
        firebase = engine::GameObject::Create("FirebaseServiceController")
                       ->AddComponent<FirebaseServiceController>();
        firebase->hasCompleteInitFirebase = true;
    }

    // A remote value as a fetch and activation bring it.
    void Remote(const std::string& key, const std::string& value) {
        // The three steps keep this order: the value is placed on the server side, fetched, then
        // activated. Keys set earlier keep their values, so a case can replace one sheet and load
        // again with the others as they were.
        auto& config = engine::CloudRemoteConfig::Current();
        config.SetServerValue(key, value);
        config.FetchAsync(0, {});
        config.ActivateAsync({});
    }

    // May be called again within a case: the tables then hold what the texts give now, and rows of
    // the earlier load do not linger.
    void Load() {
        controller.configHolders = ConfigController::AllConfigHolders();
        controller.Initialize();
    }

    FirebaseServiceController* firebase = nullptr;
    ConfigController controller;
};

// Thirteen rows, counted from 0. The gap between levels 2 and 999 of b_02 tests the clamp, rows 4
// to 6 are the three levels of b_10, and the last row repeats b_10 level 1 with another unlock
// level. The rows from b_121 to b_32 unlock at level 3 but differ in id or quest, to try the
// filter of the level-up list.
const char* const kBuildings = R"([
  {"id":"b_02","level":1,"baseEnergy":100,"canCraft":["t_02"]},
  {"id":"b_02","level":2,"baseEnergy":120},
  {"id":"b_02","level":999,"unlockLevel":40},
  {"id":"b_03","level":1,"storage":100},
  {"id":"b_10","level":1,"canCraft":["t_01","t_02"],"unlockLevel":3},
  {"id":"b_10","level":2,"unlockLevel":5,"exp":10},
  {"id":"b_10","level":3,"unlockLevel":7,"exp":20},
  {"id":"b_121","level":1,"unlockLevel":3},
  {"id":"cq_b","level":1,"unlockLevel":3},
  {"id":"b_30","level":1,"unlockLevel":3,"unlockQuest":["cq_01"]},
  {"id":"b_31","level":1,"unlockLevel":3,"unlockQuest":["q_10_01"]},
  {"id":"b_32","level":1,"unlockLevel":3,"unlockQuest":["q1_02","cq_01"]},
  {"id":"b_10","level":1,"unlockLevel":99}
])";

TEST_F(ConfigTables, BuildingKeysClampLevelsAndDerivedSetsComeFromTheSheet) {
    Remote("ConfigBuildings", kBuildings);
    Load();

    struct Case {
        int level;
        const char* key;
    } const keys[] = {{-1, "b_02_1"},    {0, "b_02_1"},      {1, "b_02_1"},     {2, "b_02_2"},
                      {999, "b_02_999"}, {1000, "b_02_999"}, {1500, "b_02_999"}};
    // A key is the id, an underscore and the level, after the level is held between 1 and 999: -1
    // and 0 give b_02_1, 1000 and 1500 give b_02_999. A level inside the range is used as it is,
    // whether or not a row exists for it.
    for (const Case& c : keys)
        EXPECT_EQ(ConfigWrapperBuilding::GetBuildingDataKey("b_02", c.level), c.key) << c.level;

    // Both sides are pointers, so this asks for the very same row and not for one with equal
    // values.
    EXPECT_EQ(ConfigWrapperBuilding::GetBuildingData("b_02", 0),
              ConfigWrapperBuilding::GetBuildingData("b_02", 1));
    EXPECT_EQ(ConfigWrapperBuilding::GetBuildingData("b_02", -1),
              ConfigWrapperBuilding::GetBuildingData("b_02", 1));
    ASSERT_NE(ConfigWrapperBuilding::GetBuildingData("b_02", 1500), nullptr);
    EXPECT_EQ(ConfigWrapperBuilding::GetBuildingData("b_02", 1500)->unlockLevel, 40);
    // Level 3 lies inside the range but has no row. The clamp does not slide to a neighbour such
    // as 2 or 999, so callers must expect null here.
    EXPECT_EQ(ConfigWrapperBuilding::GetBuildingData("b_02", 3), nullptr);
    EXPECT_EQ(ConfigWrapperBuilding::GetBuildingData("b_10", 1)->unlockLevel, 3)
        << "a repeated key keeps its first row";
    EXPECT_EQ(ConfigWrapperBuilding::GetAllBuildings().size(), 13u) << "the full list keeps every row";

    // The maximum is the highest level found in the rows, not their number: b_02 has three rows
    // and gives 999. An id without rows gives 0, and its top row is null.
    EXPECT_EQ(ConfigWrapperBuilding::GetBuildingMaxLevel("b_02"), 999);
    EXPECT_EQ(ConfigWrapperBuilding::GetBuildingMaxLevel("b_10"), 3);
    EXPECT_EQ(ConfigWrapperBuilding::GetBuildingMaxLevel("b_99"), 0);
    EXPECT_EQ(ConfigWrapperBuilding::GetMaxBuildingData("b_10")->exp, 20);
    EXPECT_EQ(ConfigWrapperBuilding::GetMaxBuildingData("b_99"), nullptr);
    // A building enters these sets by id, once, however many of its rows carry the value: b_02 has
    // baseEnergy at levels 1 and 2.
    EXPECT_EQ(ConfigWrapperBuilding::GetEnergyBuilding(), (std::unordered_set<std::string>{"b_02"}));
    EXPECT_EQ(ConfigWrapperBuilding::GetStorageBuilding(), (std::unordered_set<std::string>{"b_03"}));

    EXPECT_EQ(*ConfigWrapperItem::GetToolCraftFrom("t_02"), "b_02")
        << "the first building in the sheet that lists a tool crafts it";
    EXPECT_EQ(*ConfigWrapperItem::GetToolCraftFrom("t_01"), "b_10");
    EXPECT_EQ(ConfigWrapperItem::GetToolCraftFrom("t_99"), nullptr);

    // Six different buildings have a row for level 3 and two remain. b_32 stays although its list
    // names cq_01, because q1_02 stands there too, while b_30 has nothing but the cave quest. The
    // result joins id and building level with an x, so b_10 at level 1 reads b_10x1.
    EXPECT_EQ(ConfigWrapperBuilding::GetUnlockByLevelUp(3), (std::vector<std::string>{"b_10x1", "b_32x1"}))
        << "never b_121, cave-quest ids or rows unlocked by cave or event-island quests";
    EXPECT_EQ(ConfigWrapperBuilding::GetUnlockByLevelUp(5), (std::vector<std::string>{"b_10x2"}));
}

TEST_F(ConfigTables, ItemLookupsChooseTheirRowByPrefix) {
    Remote("ConfigMaterials",
           R"([{"id":"m_01","gemPerOne":0.5,"unlockLevel":2},{"id":"m_02","unlockLevel":4}])");
    Remote(
        "ConfigTools",
        R"([{"id":"t_01","gemPerOne":1.5,"unlockLevel":4},{"id":"t_07","energy":10,"unlockLevel":4,"showOnLevelUp":false},
                             {"id":"t_08","energy":0,"unlockLevel":4}])");
    Remote("ConfigSpecials", R"([{"id":"s_01","gemPerOne":5,"unlockLevel":6}])");
    Remote("ConfigBoosterTime", R"([{"id":"bs_01","time":30,"gemPerOne":3,"unlockLevel":7}])");
    Load();

    // The id's prefix picks the sheet: m_, t_, s_ or bs_. An id that is unknown, too short for a
    // prefix or empty gives 0 for both values instead of failing. The costs 0.5 and 1.5 are exact
    // in binary, so floats can be compared for equality here.
    struct Case {
        const char* id;
        float cost;
        int unlockLevel;
    } const cases[] = {{"m_01", 0.5f, 2}, {"t_01", 1.5f, 4}, {"s_01", 5, 6}, {"bs_01", 3, 7},
                       {"m_zz", 0, 0},    {"bs_99", 0, 0},   {"x", 0, 0},    {"", 0, 0},
                       {"ss_001", 0, 0},  {"r_101", 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(ConfigWrapperItem::GetItemCost(c.id), c.cost) << c.id;
        EXPECT_EQ(ConfigWrapperItem::GetItemUnlockLevel(c.id), c.unlockLevel) << c.id;
    }

    // Food is a tool with energy above zero: t_07 has 10, while t_08 states 0 and is none.
    EXPECT_TRUE(ConfigWrapperItem::IsFood("t_07"));
    EXPECT_FALSE(ConfigWrapperItem::IsFood("t_08"));
    EXPECT_TRUE(ConfigWrapperItem::GetToolData("t_01")->showOnLevelUp)
        << "an absent member keeps the row's default";
    // m_09 and t_09 are in no sheet given here and still count, so the prefix decides and not the
    // row. s_01 does have a row and does not count.
    EXPECT_TRUE(ConfigWrapperItem::IsInventoryItem("m_09"));
    EXPECT_TRUE(ConfigWrapperItem::IsInventoryItem("t_09"));
    EXPECT_FALSE(ConfigWrapperItem::IsInventoryItem("s_01"));
    // Tools come before materials, each in sheet order. t_07 also unlocks at 4 but is left out by
    // its showOnLevelUp of false.
    EXPECT_EQ(ConfigWrapperItem::GetUnlockByLevelUp(4), (std::vector<std::string>{"t_01", "t_08", "m_02"}));
}

TEST_F(ConfigTables, IslandBlocksReplaceRowsByKeyInLookupAndListButAddNoRows) {
    Remote("ConfigBuildings", kBuildings);
    // One row has the key of an existing sheet row, b_10 level 2, and the other brings a level the
    // sheet lacks. The two take different paths below.
    Remote("map_config_2",
           R"({"buildings":[{"id":"b_10","level":2,"exp":77},{"id":"b_10","level":4,"exp":88}]})");
    Load();

    ASSERT_NE(ConfigWrapperBuilding::GetBuildingData("b_10", 2), nullptr);
    EXPECT_EQ(ConfigWrapperBuilding::GetBuildingData("b_10", 2)->exp, 77);
    EXPECT_EQ(ConfigWrapperBuilding::GetBuildingData("b_10", 3)->exp, 20);
    const auto& all = ConfigWrapperBuilding::GetAllBuildings();
    ASSERT_EQ(all.size(), 13u) << "a new key is not added to the full list";
    // Place 5 in the full list is b_10 level 2, counted from 0. The row after it keeps its 20, so
    // a replacement does not shift or touch its neighbours.
    EXPECT_EQ(all[5].exp, 77) << "the row is replaced at its place in the full list";
    EXPECT_EQ(all[6].exp, 20);

    // The look-up by key and the full list part ways here: level 4 can be found, yet the list
    // still has 13 rows and the maximum stays 3. Code that walks levels up to the maximum will not
    // meet such a row.
    ASSERT_NE(ConfigWrapperBuilding::GetBuildingData("b_10", 4), nullptr) << "a new level is found by key";
    EXPECT_EQ(ConfigWrapperBuilding::GetBuildingMaxLevel("b_10"), 3)
        << "and does not raise the maximum level";
}

TEST_F(ConfigTables, BlocksApplyInIslandOrderAndSkipEmptyOrUnreadableTexts) {
    Remote("ConfigResources", R"([{"id":"r_01","exp":1},{"id":"r_02","exp":2}])");
    Remote("ConfigBuildings", kBuildings);
    Remote("ConfigTools", R"([{"id":"t_01","craftTime":1}])");
    // Follow r_01: the sheet gives 1, block 2 makes it 20, block 4 is refused because its exp is a
    // word, and block 5 makes it 50. r_02 keeps its 2, as the only block that names it belongs to
    // island 1.
    Remote("map_config_1", R"({"resources":[{"id":"r_02","exp":100}]})");
    Remote("map_config_2", R"({"resources":[{"id":"r_01","exp":20}],"buildings":[]})");
    Remote("map_config_3", "{}");
    Remote("map_config_4", R"({"resources":[{"id":"r_01","exp":"forty"}]})");
    Remote("map_config_5", R"({"resources":[{"id":"r_01","exp":50}],"tools":[{"id":"t_01","craftTime":9}]})");
    Remote("map_config_10", R"({"bridges":[{"id":"br_10_0","unlockLevel":3}]})");
    Load();

    EXPECT_EQ(ConfigWrapperResource::GetResourceData("r_01")->exp, 50) << "the highest island's block wins";
    EXPECT_EQ(ConfigWrapperResource::GetAllResources()[0].exp, 50);
    EXPECT_EQ(ConfigWrapperResource::GetResourceData("r_02")->exp, 2) << "island 1 is never overridden";
    EXPECT_EQ(ConfigWrapperItem::GetToolData("t_01")->craftTime, 9);
    EXPECT_EQ(ConfigWrapperBuilding::GetAllBuildings().size(), 13u)
        << "an empty buildings array changes nothing";
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "map_config_4"), 1)
        << "an unreadable block is logged and skipped";
    EXPECT_EQ(ConfigWrapperMap::MaxMap(), 10);
}

TEST_F(ConfigTables, IslandIdsThatSkipNumbersStillReachTheirBlocks) {
    // Six rows whose ids jump from 5 to 10, so the number of islands and the highest id differ. A
    // loop over block numbers that ended at the row count of 6 would miss block 10.
    Remote("ConfigMapDatas", R"([{"mapId":1},{"mapId":2},{"mapId":3},{"mapId":4},{"mapId":5},{"mapId":10}])");
    Remote("ConfigResources", R"([{"id":"r_01","exp":1}])");
    Remote("map_config_6", R"({"resources":[{"id":"r_01","exp":6}]})");
    Remote("map_config_10", R"({"resources":[{"id":"r_01","exp":10}]})");
    Load();

    EXPECT_EQ(ConfigWrapperMap::MaxMap(), 6) << "the number of island rows";
    EXPECT_EQ(ConfigWrapperMap::MaxMapId(), 10);
    EXPECT_EQ(ConfigWrapperResource::GetResourceData("r_01")->exp, 10)
        << "island 10's block applies; no island 6 exists";
}

TEST_F(ConfigTables, RemoteValuesWaitForTheServicesAndSheetsFallBackToTheShippedText) {
    Remote("ConfigLevels", R"([{"level":1,"expNeed":5}])");
    Remote("map_config_2", R"({"resources":[{"id":"r_101","exp":99}]})");
    // The remote texts are already active at this point, so the flag alone decides that they are
    // passed over, for the sheet as well as for the island block.
    firebase->hasCompleteInitFirebase = false;
    Load();
    EXPECT_EQ(ConfigWrapperLevel::GetMaxLevel(), 50) << "the shipped levels";
    EXPECT_NE(ConfigWrapperResource::GetResourceData("r_101")->exp, 99) << "no block is applied";

    firebase->hasCompleteInitFirebase = true;
    // This text breaks off after the first member. It is readable up to there, but the shipped
    // sheet is used whole instead of a table made from the part that was read.
    Remote("ConfigLevels", "[{\"level\":1,");
    Load();
    EXPECT_EQ(ConfigWrapperLevel::GetMaxLevel(), 50)
        << "a remote sheet that does not read gives way to the shipped one";
}

// A building row past the highest level a key can name is logged and left out; the building keeps its
// other rows, so nothing makes a look for each of a hundred million levels.
TEST_F(ConfigTables, BuildingRowsPastTheLevelCapAreLeftOutWithAnError) {
    // The cap is 999, so 1000 is the first level refused and the 999 of b_10 is the last one
    // taken. Of b_02 only level 1 is left.
    Remote("ConfigBuildings", R"([{"id":"b_02","level":1},{"id":"b_02","level":100000000},
                                  {"id":"b_02","level":1000},{"id":"b_10","level":999}])");
    Load();
    EXPECT_EQ(ConfigWrapperBuilding::GetBuildingMaxLevel("b_02"), 1);
    EXPECT_EQ(ConfigWrapperBuilding::GetBuildingMaxLevel("b_10"), ConfigWrapperBuilding::MAX_BUILDING_LEVEL);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "ConfigBuildings: the row numbered 100000000 is beyond"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "ConfigBuildings: the row numbered 1000 is beyond"), 1);
    // The look-up clamps the level to 999 first, and b_02 has no row there, so the answer is null.
    EXPECT_EQ(ConfigWrapperBuilding::GetBuildingData("b_02", 100000000), nullptr);
}

TEST_F(ConfigTables, LevelsAreReadThroughClamps) {
    Remote("ConfigLevels", R"([{"level":1,"expNeed":10},{"level":2,"expNeed":20},{"level":3,"expNeed":30}])");
    Remote("ConfigCaveLevels",
           R"([{"level":0,"expNeed":5},{"level":1,"expNeed":15},{"level":2,"expNeed":25}])");
    Load();

    // Player levels start at 1 and cave levels at 0, so the lower clamp differs: -3 reads level 1
    // and its 10, while cave level -1 reads level 0 and its 5. Above the last row both stay on it:
    // 8 reads level 3.
    struct Case {
        int level;
        int expNeed;
    } const levels[] = {{-3, 10}, {0, 10}, {1, 10}, {3, 30}, {8, 30}};
    for (const Case& c : levels)
        EXPECT_EQ(ConfigWrapperLevel::GetLevelData(c.level)->expNeed, c.expNeed) << c.level;
    const Case caves[] = {{-1, 5}, {0, 5}, {2, 25}, {7, 25}};
    for (const Case& c : caves)
        EXPECT_EQ(ConfigWrapperLevel::GetLevelCaveData(c.level)->expNeed, c.expNeed) << c.level;
    EXPECT_EQ(ConfigWrapperLevel::GetMaxLevel(), 3);
    EXPECT_EQ(ConfigWrapperLevel::GetMaxLevelCave(), 2);
    EXPECT_EQ(ConfigWrapperLevel::GetMaxLevelData()->level, 3);

    // An empty array is a readable sheet, so the shipped levels do not step in as they do for a
    // broken text. With no rows left there is nothing to clamp to, and the look-ups give null even
    // for level 1 or cave level 0.
    Remote("ConfigLevels", "[]");
    Remote("ConfigCaveLevels", "[]");
    Load();
    EXPECT_EQ(ConfigWrapperLevel::GetMaxLevel(), 0);
    EXPECT_EQ(ConfigWrapperLevel::GetLevelData(1), nullptr) << "a sheet without rows finds nothing";
    EXPECT_EQ(ConfigWrapperLevel::GetLevelCaveData(0), nullptr);
}

TEST_F(ConfigTables, RemoteQuestRowsOnlyTakeThePlaceOfSheetRows) {
    Remote("ConfigQuests_1", R"([{"id":"q1_01","mapId":1},{"id":"q1_02","mapId":1}])");
    Remote("ConfigQuests_2",
           R"([{"id":"q2_01","mapId":2},{"id":"q2_02","mapId":2},{"id":"q2_03","mapId":2}])");
    // One row matches a quest of the sheets and one matches none. Only the first can have an
    // effect, since this text replaces quests and does not add them.
    Remote("remote_quest_data", R"([{"id":"q2_02","mapId":2,"exp":500},{"id":"q9_99","mapId":9}])");
    Load();

    const auto& quests = ConfigWrapperQuest::GetAllQuest();
    std::vector<std::string> ids;
    for (const QuestData& q : quests)
        ids.push_back(q.id);
    // The sheets of islands 1 and 2 are set here and the later islands keep their shipped quests.
    // So only the first five ids are known exactly, and the list may be longer.
    ASSERT_GE(ids.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(ids.begin(), ids.begin() + 5),
              (std::vector<std::string>{"q1_01", "q1_02", "q2_01", "q2_02", "q2_03"}));
    EXPECT_EQ(quests[3].exp, 500) << "the remote row takes the sheet row's place";
    EXPECT_EQ(ConfigWrapperQuest::GetQuestData("q2_02")->exp, 500);
    EXPECT_EQ(ConfigWrapperQuest::GetQuestData("q9_99"), nullptr) << "a remote row never adds a quest";
    EXPECT_EQ(quests.back().mapId, 10) << "islands in the order 1, 2, 3, 4, 5, 10";

    // An object where an array of rows is expected is refused as a whole. The second load begins
    // again from the sheets, so q2_02 loses the 500 of the first load and falls back to the
    // default 0. The single error comes from this load.
    Remote("remote_quest_data", R"({"id":"q2_02"})");
    Load();
    EXPECT_EQ(ConfigWrapperQuest::GetQuestData("q2_02")->exp, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "remote_quest_data"), 1);
}

TEST_F(ConfigTables, SideQuestLinesAreReadFromTheThirdIslandOn) {
    // This line is well formed, so its absence below comes from the island number and not from its
    // text. The line for island 4 is an array instead of an object, which is logged and gives
    // null.
    Remote("side_quest_2", R"({"mapId":2,"lifeTime":5})");
    Remote("side_quest_3",
           R"({"mapId":3,"lifeTime":7,"milestones":[{"point":10,"rewardNormal":{"id":"ss_001","quantity":5}}],
                               "quests":[{"id":"sq3_01","mapId":3}]})");
    Remote("side_quest_4", "[1,2]");
    Load();

    ASSERT_NE(ConfigWrapperQuest::GetSideQuestData(3), nullptr);
    EXPECT_EQ(ConfigWrapperQuest::GetSideQuestData(3)->milestones.at(0).rewardNormal.quantity, 5);
    EXPECT_EQ(ConfigWrapperQuest::GetSideQuestData(2), nullptr);
    EXPECT_EQ(ConfigWrapperQuest::GetSideQuestData(4), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "side_quest_4"), 1);
}

TEST_F(ConfigTables, SmallLookupsAndAnUnknownDialog) {
    Load();
    // The id is put together from its two parts and need not exist in a sheet. Asking for the row
    // of an unknown id gives null.
    EXPECT_EQ(ConfigWrapperOrder::GetOrderRewardId("os_01", 3), "os_01_3");
    EXPECT_EQ(ConfigWrapperOrder::GetOrderRewardData("os_99_0"), nullptr);

    // An unknown dialog gives a list with one empty line, not an empty list, so code that takes
    // the first line has one to take.
    auto unknown = ConfigWrapperDialog::GetDialogById("no_such_dialog");
    ASSERT_EQ(unknown.size(), 1u);
    EXPECT_EQ(unknown[0], DialogData::Empty());
    EXPECT_EQ(ConfigWrapperMap::GetMapDataByFinalQuest("q1_10")->mapId, 1);
    EXPECT_EQ(ConfigWrapperMap::GetMapDataByFinalQuest("nothing"), nullptr);
    EXPECT_EQ(ConfigWrapperMap::GetMapEventDataById(1), nullptr);
}

// Every text a sheet could meet, remote or shipped: none may crash a load, and a remote text that does not
// read gives way to the shipped sheet.
TEST_F(ConfigTables, NoTextCrashesTheLoad) {
    // A parser that calls itself for each bracket could run out of stack at a depth of 100000, so
    // such a text must be refused before it gets that far.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // Texts that are not an array of rows: the shipped sheet is read instead.
    const std::vector<std::string> unreadable = {"[",
                                                 "{}",
                                                 "[1,2]",
                                                 R"([{"id":{},"level":{},"mapId":{}}])",
                                                 deep,
                                                 "[\"\xff\xfe\"]",
                                                 std::string("[\0]", 3),
                                                 "[{\"id\":\"a\"},",
                                                 "[[[]]]"};
    // Texts that read as rows of defaults, or as no rows: no crash, whatever they give.
    const std::vector<std::string> odd = {R"([{"level":"x"}])", R"([{"id":5}])", "null", "[null]", "[{}]"};
    // The keys cover plain sheets and also the texts laid over them: remote quest rows, a side
    // quest line and an island block. Each text goes to all of them at once, so one load meets it
    // in every role.
    const char* const keys[] = {
        "ConfigBuildings",    "ConfigMaterials",   "ConfigSpecials",      "ConfigTools",
        "ConfigBoosterTime",  "ConfigResources",   "ConfigBridges",       "ConfigAnimals",
        "ConfigPlants",       "ConfigDecorations", "ConfigEnergyPacks",   "ConfigLevels",
        "ConfigCaveLevels",   "ConfigMapDatas",    "ConfigMapEventDatas", "ConfigOrders",
        "ConfigOrderRewards", "ConfigDailyQuests", "ConfigCaveQuests",    "ConfigQuests_1",
        "remote_quest_data",  "side_quest_3",      "map_config_2"};
    for (const std::string& text : unreadable) {
        // The trace is cut to 20 characters because the deeply nested text is 200000 long.
        SCOPED_TRACE(text.substr(0, 20));
        for (const char* key : keys)
            Remote(key, text);
        Load();
        // 50 levels and 10 islands are the shipped numbers, which shows that the shipped sheets
        // took over.
        EXPECT_EQ(ConfigWrapperLevel::GetMaxLevel(), 50);
        EXPECT_EQ(ConfigWrapperMap::MaxMap(), 10);
        EXPECT_NE(ConfigWrapperItem::GetToolData("t_01"), nullptr);
        EXPECT_NE(ConfigWrapperQuest::GetQuestData("q1_01"), nullptr);
    }
    for (const std::string& text : odd) {
        for (const char* key : keys)
            Remote(key, text);
        Load();
        // The results are dropped on purpose: rows of defaults may give a row, null or 0. What
        // counts is that the look-ups, and the clamps within them, return at all on such tables.
        ConfigWrapperLevel::GetLevelData(3);
        ConfigWrapperBuilding::GetMaxBuildingData("b_02");
        ConfigWrapperItem::GetItemCost("m_01");
        ConfigWrapperMap::GetMapDataByFinalQuest("");
    }

    // Every cut of a shipped sheet, as a remote value, reads or gives way; never half a table.
    auto shipped = FirebaseServiceController::ShippedText("Config/ConfigBuildings");
    ASSERT_TRUE(shipped);
    // Steps of 97 try many cuts without loading once per character, beginning with the empty text.
    // The whole text is left out, so the closing bracket of the array may be missing but the sheet
    // is never complete. The shipped b_02 has 5 levels, and a table built from a partial text
    // could show fewer.
    for (std::size_t length = 0; length < shipped->size(); length += 97) {
        Remote("ConfigBuildings", shipped->substr(0, length));
        Remote("map_config_3", shipped->substr(0, length));
        Load();
        EXPECT_EQ(ConfigWrapperBuilding::GetBuildingMaxLevel("b_02"), 5) << length;
    }
}

// Shipped texts that are broken: each is logged by name and leaves its table empty; nothing crashes.
class BrokenContent : public testsupport::EngineFixture {
protected:
    // The folder name carries the test's own name, so cases of this fixture do not write into each
    // other's files. Both subfolders must exist before Write is used, because opening a file
    // stream does not create folders.
    BrokenContent() {
        root = std::filesystem::temp_directory_path() /
               ("broken_content_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "Config");
        std::filesystem::create_directories(root / "Dialogs");
        engine::Resources::SetContentRoot(root);
    }
    // The content root outlives the fixture, so it is reset before the folder goes. Otherwise
    // later tests would look for their content in a folder that no longer exists.
    ~BrokenContent() override {
        engine::Resources::SetContentRoot({});
        std::filesystem::remove_all(root);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a load reads it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(root / name) << text; }

    std::filesystem::path root;
};

// The sheets fail in different ways: one is cut off, one has a word for a number, one is an object
// instead of an array. ConfigCaveLevels is whole, to show that a failure stays with its own sheet.
// Of the three listed dialogs one is whole, one is cut and one has no file.
TEST_F(BrokenContent, ABrokenSheetIsLoggedByNameAndLeavesItsTableEmpty) {
    Write("Config/ConfigLevels.json", R"([{"level":1,"expNeed":10},{"level":2,"expNeed":)");
    Write("Config/ConfigMapDatas.json", "[{\"mapId\":\"one\"}]");
    Write("Config/ConfigBuildings.json", "{}");
    Write("Config/ConfigCaveLevels.json", R"([{"level":0,"expNeed":5}])");
    Write("Dialogs/DialogList.json", R"(["dl_a","dl_b","dl_missing"])");
    Write("Dialogs/dl_a.json", R"([{"characterId":1,"dialogTranslationKey":"k_a","emotion":2}])");
    Write("Dialogs/dl_b.json", "[{");

    ConfigController controller;
    controller.configHolders = ConfigController::AllConfigHolders();
    controller.Initialize();

    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Config/ConfigLevels"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Config/ConfigMapDatas"), 1 + 1) << "read by two tables";
    EXPECT_GE(log.Count(engine::LogLevel::Error, "Config/ConfigBuildings"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Dialogs/dl_b"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Dialogs/dl_missing"), 1);
    EXPECT_EQ(ConfigWrapperLevel::GetMaxLevel(), 0);
    EXPECT_EQ(ConfigWrapperLevel::GetLevelData(1), nullptr);
    // The sheet has the single row for level 0, so 3 is clamped down to it and reads 5.
    EXPECT_EQ(ConfigWrapperLevel::GetLevelCaveData(3)->expNeed, 5)
        << "the other sheet of the table still loads";
    EXPECT_EQ(ConfigWrapperMap::MaxMap(), 0);
    EXPECT_TRUE(ConfigWrapperBuilding::GetAllBuildings().empty());
    EXPECT_EQ(ConfigWrapperItem::GetToolCraftFrom("t_01"), nullptr);
    EXPECT_TRUE(ConfigWrapperQuest::GetAllQuest().empty()) << "absent sheets give no rows";
    EXPECT_EQ(ConfigWrapperDialog::GetDialogById("dl_a").at(0).dialogTranslationKey, "k_a");
    // A dialog that did not load behaves like an unknown id and gives one line. dl_a, named before
    // it in the list, is unaffected.
    EXPECT_EQ(ConfigWrapperDialog::GetDialogById("dl_b").size(), 1u);
}

// The list must be an array of names. Given an object, no dialog file is looked for by name, and
// the error names the list itself.
TEST_F(BrokenContent, ABrokenDialogListGivesNoDialogs) {
    Write("Dialogs/DialogList.json", R"({"names":[]})");
    EXPECT_TRUE(ConfigWrapperDialog::ShippedDialogs().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Dialogs/DialogList"), 1);
}

// This case uses no fixture and makes no controller, so the static look-ups have no table behind
// them. They answer as for an unknown id: null, an empty list, 0, or one line for a dialog. After
// other cases in the same process it also shows that a destroyed controller leaves no rows to be
// found.
TEST(ConfigTablesUnloaded, LookupsFindNothingBeforeLoadAndAfterTheTableIsGone) {
    EXPECT_EQ(ConfigWrapperItem::GetToolData("t_01"), nullptr);
    EXPECT_TRUE(ConfigWrapperBuilding::GetAllBuildings().empty());
    EXPECT_EQ(ConfigWrapperLevel::GetLevelData(1), nullptr);
    EXPECT_EQ(ConfigWrapperMap::MaxMap(), 0);
    EXPECT_EQ(ConfigWrapperDialog::GetDialogById("dl_q1_01").size(), 1u);
    EXPECT_EQ(ConfigWrapperItem::GetItemCost("m_01"), 0);
}

} // namespace
