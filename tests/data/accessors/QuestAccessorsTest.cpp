// Main, cave, daily and side quests in saved state: unlocking, completing, the random quest of island 1 and
// the calls queued before the quest accessor is registered; each change saved and read back from the files.
#include "AccessorFixture.h"

#include "data/records/saved/QuestState.h"
#include "data/tables/ConfigWrapperLevel.h"
#include "data/tables/ConfigWrapperMap.h"
#include "data/tables/ConfigWrapperQuest.h"

using namespace game;

namespace {

// Follows quests from locked to active to completed through the quest accessor, with island 1's
// quest sheet replaced by this table so that each row tests one unlock rule. A completing call
// pays the reward, records the id and returns the quests that became active as a result. Sheets
// set before Boot are loaded by it, while Remote supplies them outside Boot. The tests also change
// Data() directly to set up saved states, and install the scripted random source when draws
// matter.
const char* const kIsland1Quests = R"([
    {"id":"q1_01","mapId":1,"unlockLevel":1,"previous":[],"exp":10,"rewards":[{"id":"ss_003","count":"20"}],"dialogId":"dl_1"},
    {"id":"q1_02","mapId":1,"unlockLevel":1,"previous":["q1_01"],"exp":10,"rewards":[{"id":"d_01","count":"1"}]},
    {"id":"q1_03","mapId":1,"unlockLevel":3,"previous":["q1_02"," ",""],"exp":10,"rewards":[]},
    {"id":"q1_04","mapId":1,"unlockLevel":5,"previous":["q1_02"],"exp":10,"rewards":[]},
    {"id":"q1_05","mapId":1,"unlockLevel":0,"previous":["q1_02"],"exp":10,"rewards":[]},
    {"id":"q1_99","mapId":42,"unlockLevel":1,"previous":[],"exp":10,"rewards":[]},
    {"id":"q0_00","mapId":1,"unlockLevel":999,"previous":[],"exp":7,"requirement":[{"id":"t_01","count":"1"}],
     "rewards":[{"id":"ss_003","count":"15"}]}])";

// Two tasks, so that the order of a started line and the lookup of each task can be checked.
const char* const kSideQuest3 = R"({"mapId":3,"lifeTime":604800,"premiumPackName":"","milestones":[],
    "quests":[{"id":"sq3_01","mapId":3},{"id":"sq3_02","mapId":3}]})";

// Adds the quest table to the fixture and reduces quest states to their ids, so that a test can
// compare whole lists, order included.
class QuestAccessors : public testsupport::AccessorFixture {
protected:
    // Runs before the test body and so before any Boot; a test that needs another table overwrites
    // the entry first.
    QuestAccessors() { sheets["ConfigQuests_1"] = kIsland1Quests; }

    std::vector<std::string> ActiveIds() {
        std::vector<std::string> ids;
        for (const QuestState& s : DataWrapperQuest::GetAllActiveQuests())
            ids.push_back(s.id);
        return ids;
    }
    static std::vector<std::string> IdsOf(const std::vector<QuestState>& states) {
        std::vector<std::string> ids;
        for (const QuestState& s : states)
            ids.push_back(s.id);
        return ids;
    }

    // A member, so it outlives every use through SetInstance(&random) within a test. It takes
    // effect only in tests that install it.
    testsupport::ScriptedRandom random;
};

using Ids = std::vector<std::string>;

TEST_F(QuestAccessors, StartUpActivatesTheQuestsOfTheFirstLevelOnly) {
    Boot();
    // Only q1_01 has no previous quest, a reachable level and a known island. Rows q1_02 to q1_05
    // wait for others, q1_99 names island 42, and q0_00 has level 999, which keeps it out of
    // normal unlocking.
    EXPECT_EQ(ActiveIds(), Ids{"q1_01"});
    const QuestState* state = DataWrapperQuest::GetQuestState("q1_01");
    ASSERT_NE(state, nullptr);
    EXPECT_FALSE(state->hasPlayDialog) << "a quest with a dialog waits for it";
    EXPECT_EQ(state->spawnTimestamp, testsupport::kAccessorNow);
    EXPECT_EQ(state->mapId, 1);
    EXPECT_TRUE(DataWrapperQuest::UnlockNewQuests().empty()) << "an active quest is not activated again";
    EXPECT_GE(log.Count(engine::LogLevel::Error, "names island 42"), 1)
        << "a row of an island beyond the sheet never unlocks";
    Save();
    ExpectReloadGivesSameState();
}

TEST_F(QuestAccessors, RowsNumberedFarBeyondTheSheetsAreLeftOutAndTheIndexStaysSmall) {
    // Sheets can come from remote configuration: one row with level 50,000,000 or island 200,000,000 once
    // sized the quest index at gigabytes.
    sheets["ConfigLevels"] = R"([{"level":1,"expNeed":100},{"level":2,"expNeed":100},{"level":50000000}])";
    // The row for island 10 comes after the oversized one, which shows that a refused row does not
    // stop the reading of the rows behind it.
    sheets["ConfigMapDatas"] = R"([{"mapId":1},{"mapId":2},{"mapId":200000000},{"mapId":10}])";
    Boot();
    EXPECT_EQ(ConfigWrapperLevel::GetMaxLevel(), 2);
    // The slots follow the highest accepted id and not the number of rows: islands 1, 2 and 10
    // remain, which gives 10 slots.
    EXPECT_EQ(ConfigWrapperMap::IslandSlots(), 10);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "the row numbered 50000000"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "the row numbered 200000000"), 1);
    EXPECT_EQ(ActiveIds(), Ids{"q1_01"}) << "the index still works";
    EXPECT_EQ(Data().mapInitTimeStamps.size(), 10u);
}

TEST_F(QuestAccessors, CompletingGrantsRecordsAndUnlocksTheNextQuests) {
    Boot();
    Listen(ZelMessageType::OnReceiveItem);
    const int coins = DataWrapperItem::Coin();
    // For q1_01 this pays 20 coins and 10 experience, moves the id from the active to the
    // completed quests and then looks for quests that waited for it. Only q1_02 qualifies, as the
    // others need q1_02 first.
    const std::vector<QuestState> next = DataWrapperQuest::CompleteQuest("q1_01");
    EXPECT_EQ(IdsOf(next), Ids{"q1_02"});
    EXPECT_TRUE(next[0].hasPlayDialog) << "no dialog to wait for";
    EXPECT_EQ(DataWrapperItem::Coin(), coins + 20);
    EXPECT_EQ(DataWrapperInfo::Exp(), 10);
    EXPECT_TRUE(DataWrapperQuest::IsQuestCompleted("q1_01"));
    EXPECT_EQ(Data().questsCompleted, Ids{"q1_01"});
    EXPECT_EQ(DataWrapperQuest::GetQuestState("q1_01"), nullptr);
    EXPECT_TRUE(DataWrapperQuest::CanIdQuestUnlock("q1_03") == false) << "level 3 is not reached";
    Save();
    ExpectReloadGivesSameState();

    // A decoration reward goes to the storage; level 1 still holds q1_03 and q1_04 back, but q1_05 (no level
    // bar).
    engine::Random::SetInstance(&random);
    // Completing q1_02 meets the condition of three rows, but at level 1 only q1_05 with level 0
    // may start; q1_03 needs level 3 and q1_04 level 5.
    EXPECT_EQ(IdsOf(DataWrapperQuest::CompleteQuest("q1_02")), Ids{"q1_05"});
    EXPECT_EQ(DataWrapperStorage::GetObjectInStorage("d_01").count, 1);
    // Setting the level unlocks nothing by itself; the quests held back by it appear with the next
    // UnlockNewQuests call.
    DataWrapperInfo::SetLevel(3);
    EXPECT_EQ(IdsOf(DataWrapperQuest::UnlockNewQuests()), Ids{"q1_03"})
        << "blank previous ids count as completed";
    DataWrapperInfo::SetLevel(5);
    EXPECT_EQ(IdsOf(DataWrapperQuest::UnlockNewQuests()), Ids{"q1_04"})
        << "the sheet's max level is reachable";
    // The q1_05 quest has stayed active since it was unlocked, so island 1 never ran out of
    // quests.
    EXPECT_EQ(random.calls, 0) << "no random quest while island 1 has quests";
    Save();
    ExpectReloadGivesSameState();
}

TEST_F(QuestAccessors, TheRandomQuestIsDrawnWhenIsland1RunsDryAndRepeatsWithoutBeingRecorded) {
    Boot();
    engine::Random::SetInstance(&random);
    // Tools numbered up to 13 and unlocked at level 1: t_01, t_02 (t_03 needs level 2, t_14 is numbered 14).
    random.draws = {1, 3, 0, 5};
    DataWrapperQuest::CompleteQuest("q1_01");
    // At level 1 only q1_05 follows; completing it leaves island 1 without a quest.
    DataWrapperQuest::CompleteQuest("q1_02");
    // With q1_05 done, q1_03 and q1_04 are still barred by level, so island 1 has no active quest
    // and q0_00 is made. Each random quest takes two draws, tool then amount: 1 picks the second
    // tool, t_02, and 3 is its count.
    const std::vector<QuestState> drawn = DataWrapperQuest::CompleteQuest("q1_05");
    ASSERT_EQ(IdsOf(drawn), Ids{"q0_00"});
    EXPECT_EQ(Data().randomQuest, CountObject("t_02", 3));
    // The draw is kept twice: in the saved record, and in the requirement of the loaded sheet row,
    // so code that reads the row sees the drawn item.
    EXPECT_EQ(ConfigWrapperQuest::GetQuestData("q0_00")->requirement.front(), CountObject("t_02", 3));
    Save();
    ExpectReloadGivesSameState();

    const int coins = DataWrapperItem::Coin();
    const int exp = DataWrapperInfo::Exp();
    // Completing the random quest pays like any other, with 15 coins and 7 experience. The next
    // two draws, 0 and 5, give t_01 five times.
    const std::vector<QuestState> again = DataWrapperQuest::CompleteQuest("q0_00");
    EXPECT_EQ(DataWrapperItem::Coin(), coins + 15);
    EXPECT_EQ(DataWrapperInfo::Exp(), exp + 7);
    // The id is kept out of the completed quests, because a recorded quest could not become active
    // again.
    EXPECT_FALSE(DataWrapperQuest::IsQuestCompleted("q0_00"));
    EXPECT_EQ(std::count(Data().questsCompleted.begin(), Data().questsCompleted.end(), "q0_00"), 0);
    ASSERT_EQ(IdsOf(again), Ids{"q0_00"}) << "a new random quest at once";
    EXPECT_EQ(Data().randomQuest, CountObject("t_01", 5));
    EXPECT_EQ(ActiveIds(), Ids{"q0_00"});
    Save();
    ExpectReloadGivesSameState();

    // After a restart the row holds the shipped requirement again; the saved draw is put back.
    QuestData shipped = *ConfigWrapperQuest::GetQuestData("q0_00");
    // Imitates a restart: the sheet row is reset while the saved record still holds t_01 five
    // times.
    shipped.requirement = {CountObject("t_01", 1)};
    ConfigWrapperQuest::ReplaceQuestData(shipped);
    // Returns nothing, since q0_00 is already active, but the call also writes the saved draw back
    // into the row.
    EXPECT_TRUE(DataWrapperQuest::UnlockNewQuests().empty());
    EXPECT_EQ(ConfigWrapperQuest::GetQuestData("q0_00")->requirement.front(), CountObject("t_01", 5));

    // A record whose draw is lost keeps the shipped requirement rather than an empty one.
    ConfigWrapperQuest::ReplaceQuestData(shipped);
    // An empty draw must not be copied into the row, as the active quest would then ask for
    // nothing.
    Data().randomQuest = CountObject();
    EXPECT_TRUE(DataWrapperQuest::UnlockNewQuests().empty());
    EXPECT_EQ(ConfigWrapperQuest::GetQuestData("q0_00")->requirement.front(), CountObject("t_01", 1));
    EXPECT_EQ(ActiveIds(), Ids{"q0_00"});
}

TEST_F(QuestAccessors, WithoutARandomQuestRowOrAQualifyingToolNoRandomQuestIsMade) {
    // The table has no q0_00 row, so when island 1 runs out of quests there is nothing to build a
    // random quest from. The result is an empty list and one logged error.
    sheets["ConfigQuests_1"] =
        R"([{"id":"q1_01","mapId":1,"unlockLevel":1,"previous":[],"exp":1,"rewards":[]}])";
    Boot();
    EXPECT_TRUE(DataWrapperQuest::CompleteQuest("q1_01").empty());
    EXPECT_TRUE(ActiveIds().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no random quest"), 1);
    EXPECT_TRUE(DataWrapperQuest::CompleteQuest("q1_nope").empty()) << "an id without a row grants nothing";
    // The one point comes from q1_01; the unknown id has added nothing.
    EXPECT_EQ(DataWrapperInfo::Exp(), 1);
    Save();
    ExpectReloadGivesSameState();
}

TEST_F(QuestAccessors, ForcedUnlockAddsAQuestOnlyWhenItIsNeitherActiveNorDone) {
    Boot();
    // Forcing skips both conditions: q1_04 would normally need level 5 and a completed q1_02. The
    // repeated call, the already active q1_01 and the id without a row add nothing.
    DataWrapperQuest::ForceUnlockQuest("q1_04");
    DataWrapperQuest::ForceUnlockQuest("q1_04");
    DataWrapperQuest::ForceUnlockQuest("q1_01");
    DataWrapperQuest::ForceUnlockQuest("nope");
    EXPECT_EQ(ActiveIds(), (Ids{"q1_01", "q1_04"}));
    Save();
    ExpectReloadGivesSameState();
}

TEST_F(QuestAccessors, ANewRecordLaterInTheRunGetsItsOwnQuestIndex) {
    Boot();
    DataWrapperQuest::CompleteQuest("q1_01");
    ASSERT_EQ(ActiveIds(), Ids{"q1_02"});
    // A new game (or a cloud copy with less progress) must find q1_01 to unlock again.
    controller->ResetData();
    EXPECT_EQ(ActiveIds(), Ids{"q1_01"});
    EXPECT_FALSE(DataWrapperQuest::IsQuestCompleted("q1_01"));
    Save();
    ExpectReloadGivesSameState();
}

TEST_F(QuestAccessors, CaveQuestsWaitForMainQuestsByQsAndForCaveQuestsOtherwise) {
    Boot();
    EXPECT_TRUE(DataWrapperQuest::GetAllActiveCaveQuests().empty());
    // The returned set is the live one, so inserting qs_01 marks it completed without a sheet row
    // or a reward. The quest cq_01 waits for this main quest.
    DataWrapperQuest::GetAllCompleteQuest().insert("qs_01");
    const auto first = DataWrapperQuest::UnlockNewCaveQuests();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].id, "cq_01");
    EXPECT_NE(DataWrapperQuest::GetCaveQuestState("cq_01"), nullptr);

    // The quest cq_02 waits for a cave quest, so completing cq_01 is enough. The experience goes
    // to the cave's own total.
    const auto next = DataWrapperQuest::CompleteCaveQuest("cq_01");
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].id, "cq_02");
    EXPECT_EQ(DataWrapperInfo::ExpCave(), 5);
    EXPECT_TRUE(DataWrapperQuest::IsCaveQuestCompleted("cq_01"));
    EXPECT_EQ(Data().caveQuestsCompleted, Ids{"cq_01"});
    EXPECT_EQ(DataWrapperQuest::GetCaveQuestState("cq_01"), nullptr);

    // A cave level of 9 leaves cq_03 locked, and player level 4 then unlocks it.
    DataWrapperInfo::SetLevelCave(9);
    EXPECT_TRUE(DataWrapperQuest::UnlockNewCaveQuests().empty())
        << "the player's level decides, not the cave's";
    DataWrapperInfo::SetLevel(4);
    const auto levelled = DataWrapperQuest::UnlockNewCaveQuests();
    ASSERT_EQ(levelled.size(), 1u);
    EXPECT_EQ(levelled[0].id, "cq_03");
    Save();
    ExpectReloadGivesSameState();
}

TEST_F(QuestAccessors, DailyCompletionsCountPerIdInOneEntry) {
    Boot();
    // The active daily quests are set directly, which fixes their order for the checks by position
    // below.
    Data().dailyQuestState.activeQuests = {DailyQuestElementState("dq_01"), DailyQuestElementState("dq_02")};
    // Three completions raise one entry to 3 instead of adding three entries. The other quest has
    // no entry, reads 0 and keeps its reward flag unset.
    for (int i = 0; i < 3; ++i)
        DataWrapperQuest::CompleteDailyQuest("dq_01");
    EXPECT_EQ(DataWrapperQuest::GetDailyQuestCompleteCount("dq_01"), 3);
    EXPECT_EQ(DataWrapperQuest::GetDailyQuestCompleteCount("dq_02"), 0);
    EXPECT_EQ(Data().dailyQuestCompleted.size(), 1u);
    EXPECT_TRUE(DataWrapperQuest::GetActiveDailyQuests()[0].hasReceiveReward);
    EXPECT_FALSE(DataWrapperQuest::GetActiveDailyQuests()[1].hasReceiveReward);
    Save();
    ExpectReloadGivesSameState();
}

TEST_F(QuestAccessors, ASideQuestLineAskedForBeforeRegistrationStartsAtInitialisation) {
    sheets["side_quest_3"] = kSideQuest3;
    // The sheets are published before Boot, since the call below comes at a time when Boot has not
    // yet supplied them.
    for (const auto& [key, text] : sheets)
        Remote(key, text);
    // No accessor is registered yet, so the call is kept and runs during Boot.
    DataWrapperQuest::InitSideQuest(3);
    EXPECT_EQ(DataWrapperQuest::Instance(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "used before the saved state was loaded"), 0)
        << "the call waited";

    Boot();
    SideQuestState* line = DataWrapperQuest::GetSideQuestByMap(3);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->initTimeStamp, testsupport::kAccessorNow);
    EXPECT_EQ(line->currentMilestone, 1);
    ASSERT_EQ(line->quests.size(), 2u);
    EXPECT_EQ(line->quests[1].id, "sq3_02");
    ASSERT_NE(DataWrapperQuest::GetSideQuestElementState("sq3_01"), nullptr);
    // The task table leads to the task stored in the line itself and not to a copy, so changes
    // made through it are saved.
    EXPECT_EQ(DataWrapperQuest::GetSideQuestElementState("sq3_01"), &line->quests[0]);
    EXPECT_EQ(std::count_if(Data().sideQuestStates.begin(), Data().sideQuestStates.end(),
                            [](const SideQuestState& s) { return s.mapId == 3; }),
              1);
    Save();
    ExpectReloadGivesSameState();
}

TEST_F(QuestAccessors, SideQuestLinesWithoutASheetStayAndCompletedLinesLeaveTheTaskTable) {
    sheets["side_quest_3"] = kSideQuest3;
    Boot();
    // A saved line for island 4, which has no sheet, with 12 points as the progress that must not
    // be lost.
    SideQuestState kept;
    kept.mapId = 4;
    kept.currentPoint = 12;
    kept.quests = {SideQuestElementState("sq4_01")};
    Data().sideQuestStates.push_back(kept);
    DataWrapperQuest::InitSideQuest(4);
    ASSERT_NE(DataWrapperQuest::GetSideQuestByMap(4), nullptr);
    EXPECT_EQ(DataWrapperQuest::GetSideQuestByMap(4)->currentPoint, 12)
        << "an island without a sheet keeps its line";

    DataWrapperQuest::InitSideQuest(3);
    DataWrapperQuest::GetSideQuestByMap(3)->completed = true;
    // Setting `completed` does not touch the task table; the rebuild is what leaves out the tasks
    // of a completed line.
    DataWrapperQuest::LoadSideQuestsDict();
    EXPECT_EQ(DataWrapperQuest::GetSideQuestElementState("sq3_01"), nullptr);
    EXPECT_NE(DataWrapperQuest::GetSideQuestElementState("sq4_01"), nullptr);

    // A line started again moves the other lines: until the loader rebuilds the table, a stale entry finds
    // nothing rather than another line's task.
    Remote("side_quest_4", R"({"mapId":4,"quests":[{"id":"sq4_01"}]})");
    DataWrapperQuest::GetSideQuestByMap(3)->completed = false;
    DataWrapperQuest::LoadSideQuestsDict();
    DataWrapperQuest::InitSideQuest(4);
    for (const char* id : {"sq3_01", "sq4_01"}) {
        const SideQuestElementState* task = DataWrapperQuest::GetSideQuestElementState(id);
        // Until the next rebuild either answer is allowed, null or the right task; a task with
        // another id is not.
        EXPECT_TRUE(task == nullptr || task->id == id) << id;
    }
    DataWrapperQuest::LoadSideQuestsDict();
    for (const char* id : {"sq3_01", "sq4_01"}) {
        const SideQuestElementState* task = DataWrapperQuest::GetSideQuestElementState(id);
        ASSERT_NE(task, nullptr) << id;
        EXPECT_EQ(task->id, id);
    }
    // With a sheet, starting the line again resets it, so the 12 points become 0; without one the
    // same call left them alone.
    EXPECT_EQ(DataWrapperQuest::GetSideQuestByMap(4)->currentPoint, 0) << "a line with a sheet starts over";

    // The event island's line starts from the preference, 0 when it is absent.
    Remote("side_quest_10", R"({"mapId":10,"quests":[{"id":"sq10_01"}]})");
    DataWrapperQuest::InitSideQuest(10);
    EXPECT_EQ(DataWrapperQuest::GetSideQuestByMap(10)->initTimeStamp, 0);
    engine::PlayerPrefs::SetInt("map_event_time_start", 555);
    // Calling it again restarts the line and reads the preference anew, so the start moves from 0
    // to 555. Island 3's line took its start from the clock instead.
    DataWrapperQuest::InitSideQuest(10);
    EXPECT_EQ(DataWrapperQuest::GetSideQuestByMap(10)->initTimeStamp, 555);
    Save();
    ExpectReloadGivesSameState();
}

} // namespace

namespace {

TEST_F(QuestAccessors, ACloudCopyKeepsIsland1sSideQuestLineThatTheFirstStartQueued) {
    sheets["side_quest_1"] = R"({"mapId":1,"quests":[{"id":"sq1_01"}]})";
    // A first start: island 1 is made before the quest accessor registers, so its line waits and starts then.
    Boot();
    ASSERT_NE(DataWrapperQuest::GetSideQuestByMap(1), nullptr);
    EXPECT_EQ(DataWrapperQuest::GetSideQuestByMap(1)->currentPoint, 0);

    // The player signs in and takes the cloud copy, whose island-1 line has progress.
    GameData fromCloud = Data();
    // The maps are held by shared pointers, so the copied record still refers to the live island
    // 1. Clearing them and adding a new island keeps the two records apart.
    fromCloud.maps.clear();
    fromCloud.maps.push_back(std::make_shared<MapState>(MapState::CreateNew(1)));
    fromCloud.sideQuestStates.at(0).currentPoint = 30;
    fromCloud.sideQuestStates.at(0).initTimeStamp = 1234;
    // The start queued at the first launch has already run and must not run again for the new
    // record, or it would reset the 30 points to 0.
    controller->ReplaceData(fromCloud);
    const SideQuestState* line = DataWrapperQuest::GetSideQuestByMap(1);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->currentPoint, 30) << "the copy's progress is not started over";
    EXPECT_EQ(line->initTimeStamp, 1234);
    // The line came with the copy, so no second one for island 1 may be added beside it.
    EXPECT_EQ(Data().sideQuestStates.size(), 1u);
    Save();
    ExpectReloadGivesSameState();
}

} // namespace
