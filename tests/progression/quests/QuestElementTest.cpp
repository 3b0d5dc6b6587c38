// A main quest's tracker: what each quest type counts, the progress text, the dialog gate, the hidden quest
// of a later day, the find action's bad cell, and the subscriptions an entry leaves behind.
#include "QuestFixture.h"

#include "data/accessors/player/DataWrapperInfo.h"
#include "data/records/saved/AchievementState.h"
#include "data/records/saved/MapState.h"
#include "data/tables/ConfigWrapperQuest.h"
#include "engine/io/Localization.h"
#include "engine/io/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace game;
using Type = ZelMessageType;

namespace {

// One quest per type, each on its own ids, with targets that the test's messages do not reach unless a
// row says so.
const char* const kTypeQuests = R"([
    {"id":"q1_t0","mapId":1,"type":0,"requirement":[{"id":"r_101","count":"5"}],"unlockLevel":1,"previous":[]},
    {"id":"q1_t1","mapId":1,"type":1,"requirement":[{"id":"m_01","count":"50"}],"unlockLevel":1,"previous":[]},
    {"id":"q1_t2","mapId":1,"type":2,"requirement":[{"id":"b_10","count":"1"}],"unlockLevel":1,"previous":[]},
    {"id":"q1_t2f","mapId":1,"type":2,"requirement":[{"id":"b_01","count":"3"}],"unlockLevel":1,"previous":[]},
    {"id":"q1_t3","mapId":1,"type":3,"requirement":[{"id":"t_02","count":"50"}],"unlockLevel":1,"previous":[]},
    {"id":"q1_t4","mapId":1,"type":4,"requirement":[{"id":"m_02","count":"50"}],"unlockLevel":1,"previous":[]},
    {"id":"q1_t5","mapId":1,"type":5,"requirement":[{"id":"q_zone1","count":"2"}],"unlockLevel":1,"previous":[]},
    {"id":"q1_t6","mapId":1,"type":6,"requirement":[{"id":"d_01","count":"50"}],"unlockLevel":1,"previous":[]},
    {"id":"q1_t7","mapId":1,"type":7,"requirement":[{"id":"q3_01","count":"2"}],"unlockLevel":1,"previous":[]},
    {"id":"q1_t9","mapId":1,"type":9,"requirement":[{"id":"cave","count":"3"}],"unlockLevel":1,"previous":[]},
    {"id":"q1_t8","mapId":1,"type":8,"requirement":[{"id":"hidden_quest","count":"1"}],"unlockLevel":1,"previous":[]},
    {"id":"q0_00","mapId":1,"unlockLevel":999,"previous":[],"requirement":[{"id":"t_01","count":"1"}]}])";

class QuestTracking : public testsupport::QuestFixture {
protected:
    // The sheet is handed over in the constructor because each test calls Boot itself, and the
    // quests must be in place before that. A test that wants other quests calls Quests again ahead
    // of its own Boot, as the focus cell test does.
    QuestTracking() { Quests(kTypeQuests); }
};

// The cell stays empty because the count goes by id: one message for r_101 adds 1 to q1_t0
// wherever the resource stood.
Message Mined(const std::string& id) {
    return Message::Of<Type::OnMiningResource>({.id = id, .cell = std::nullopt});
}
// A set isRemove marks items handed back, which must not raise the count. Passing {} for it gives
// false, which is how the table below writes a message whose flag was left at its default.
Message Received(const std::string& id, int amount, bool isRemove) {
    return Message::Of<Type::OnReceiveItem>({.id = id, .amount = amount, .isRemove = isRemove});
}
// The building pointer may be null here because the tracker is expected to work from the id and
// the level. The level is the value compared with the target, so b_10 at level 1 meets a count of
// 1 and at level 0 does not.
Message Built(const std::string& id, int level) {
    return Message::Of<Type::OnBuildHouse>({.id = id, .level = level, .building = nullptr});
}
Message Crafted(const std::string& id, int amount) {
    return Message::Of<Type::OnStartCrafting>({.id = id, .amount = amount});
}
Message Consumed(const std::string& id, int amount) {
    return Message::Of<Type::OnConsumeItem>({.id = id, .amount = amount});
}
Message Zone(const std::string& id) {
    return Message::Of<Type::OnReachQuestZone>({.id = id});
}
Message Decor(const std::string& id) {
    return Message::Of<Type::OnPlaceDecoration>({.id = id, .cell = {}});
}
Message QuestDone(const std::string& id) {
    return Message::Of<Type::OnCompleteQuest>({.id = id});
}

// Builds the exact rich text expected from a row. The first colour changes once progress is no
// longer below the target, so Text(2, 5) uses #E42923 and Text(3, 3) uses #039519, while the
// target keeps its own colour in both.
std::string Text(int progress, int target) {
    return std::string("<color=") + (progress < target ? "#E42923" : "#039519") + ">" +
           std::to_string(progress) + "</color>/<color=#771311>" + std::to_string(target) + "</color>";
}

} // namespace

TEST_F(QuestTracking, EachTypeCountsItsOwnMessageForItsOwnIdOnly) {
    Boot();
    LoadIsland(List::Without);
    // The cave starts at the level that q1_t9 asks for. The last part of the test lowers it to 2
    // and raises it back to 3, so that a refused and an accepted level are both seen through
    // messages.
    DataWrapperInfo::SetLevelCave(3);
    // The entry progress[m] is compared after messages[m] is sent, so the two lists must have the
    // same length. The text is compared once, after the last message.
    struct Case {
        const char* quest;
        std::vector<Message> messages; // in order; the progress after each
        std::vector<int> progress;
        std::string text; // the progress text at the end
        const char* why;
    };
    // The targets are out of reach of these messages, so no row completes inside the loop and the
    // counters stay readable. For q1_t1 the steps are 9 of another item (0), 4 handed back (0), 4
    // received (4) and 3 more (7 of 50). The first message of most cases carries a foreign id and
    // must leave the row at 0.
    const std::vector<Case> cases = {
        {"q1_t0",
         {Mined("r_102"), Mined("r_101"), Mined("r_101")},
         {0, 1, 2},
         Text(2, 5),
         "one per mined id"},
        {"q1_t1",
         {Received("m_02", 9, false), Received("m_01", 4, true), Received("m_01", 4, false),
          Received("m_01", 3, {})},
         {0, 0, 4, 7},
         Text(7, 50),
         "items handed back do not count; a message without the flag does"},
        {"q1_t2",
         {Built("b_09", 1), Built("b_10", 0)},
         {0, 0},
         Text(0, 1),
         "a placed building (level 0) raises the unset counter to 0 and reads as not done"},
        {"q1_t2f",
         {Built("b_01", 2), Built("b_01", 1), Built("b_01", 2)},
         {2, 1, 2},
         Text(2, 3),
         "the farm count is set, not added"},
        {"q1_t3",
         {Crafted("t_01", 4), Crafted("t_02", 4), Consumed("t_02", 9)},
         {0, 4, 4},
         Text(4, 50),
         "crafting counts its amount; another type's message does not"},
        {"q1_t4",
         {Consumed("m_01", 5), Consumed("m_02", 5)},
         {0, 5},
         Text(5, 50),
         "consuming counts its amount"},
        {"q1_t5",
         {Zone("q_zone2"), Zone("q_zone1"), Zone("q_zone1")},
         {0, 1, 1},
         Text(1, 2),
         "a zone sets 1"},
        {"q1_t6",
         {Decor("d_02"), Decor("d_01"), Decor("d_01")},
         {0, 1, 2},
         Text(2, 50),
         "one per decoration"},
        {"q1_t7", {QuestDone("q2_01"), QuestDone("q3_01")}, {0, 1}, Text(1, 2), "the named quest sets 1"},
    };
    // The rows for the whole table are created before the first message goes out, so each row also
    // hears the messages meant for the others. The 9 t_02 consumed in the crafting case reach the
    // consuming row too, and that row must still read 0 after its own first message.
    std::vector<QuestElement*> rows;
    for (const Case& c : cases)
        rows.push_back(Row(c.quest));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        QuestElement* row = rows[i];
        // A row whose quest could not be bound has no data, and its counters would say nothing
        // about counting, so the test stops here instead of going on with it.
        ASSERT_NE(row->Data(), nullptr) << c.quest;
        // Checking after each message tells apart rules that end on the same number. For q1_t2f
        // the levels 2, 1, 2 must give 2, 1, 2: adding would give 2, 3, 5, and keeping the highest
        // would give 2, 2, 2, which ends on the right value.
        for (std::size_t m = 0; m < c.messages.size(); ++m) {
            // The progress is read straight after this call with no frame run between, so a row
            // has to count while the message is being delivered.
            Send(c.messages[m]);
            EXPECT_EQ(row->Progress().progress, c.progress[m])
                << c.quest << " after message " << m << ": " << c.why;
        }
        EXPECT_EQ(row->textProgress.Get()->text, c.text) << c.quest << ": " << c.why;
        EXPECT_FALSE(row->IsCompleted()) << c.quest;
    }

    // Targets reached: the quests complete once, with their follow-up bookkeeping.
    Send(Built("b_10", 1));
    // The index is the position in the cases table: rows[2] is q1_t2 and rows[3] is q1_t2f. Adding
    // a case above them means changing these numbers.
    EXPECT_TRUE(rows[2]->IsCompleted()) << "the upgrade to level 1 builds the one building asked for";
    Send(Built("b_01", 3));
    EXPECT_TRUE(rows[3]->IsCompleted()) << "three farms";
    // At 3 of 3 the progress is no longer below the target, so the text must have changed colour
    // as well as number.
    EXPECT_EQ(rows[3]->textProgress.Get()->text, Text(3, 3));

    // The cave level: counted when it is the level asked for, shown as done or not.
    QuestElement* cave = Row("q1_t9");
    // The level-up message carries no level, so the row has to read it from the player data. The
    // new level must therefore be stored before the message is sent.
    DataWrapperInfo::SetLevelCave(2);
    Send(Message::Of<Type::OnLevelUpCave>());
    EXPECT_EQ(cave->Progress().progress, 0);
    // The text counts out of 1 although the sheet asks for level 3: the requirement is shown as
    // one thing done or not done, so level 2 reads as 0 of 1 and not as 2 of 3.
    EXPECT_EQ(cave->textProgress.Get()->text, Text(0, 1));
    DataWrapperInfo::SetLevelCave(3);
    Send(Message::Of<Type::OnLevelUpCave>());
    EXPECT_TRUE(cave->IsCompleted());
    // The whole list is compared, in order of completion. A row that completed twice, or one of
    // the other quests completing by accident, would add an entry and fail here.
    EXPECT_EQ(completedRows, (std::vector<std::string>{"q1_t2", "q1_t2f", "q1_t9"}));
    // The row's own flag is not enough: the completion must also reach the player data, which
    // other quests consult for their previous list.
    EXPECT_TRUE(DataWrapperQuest::IsQuestCompleted("q1_t2f"));
}

TEST_F(QuestTracking, ABuildingAlreadyAtItsLevelCompletesAtInitialisation) {
    Boot();
    LoadIsland(List::Without);
    // The counter is written through the returned record before the row exists, and no building
    // message follows. Completion can then come only from the check the row makes when it is
    // bound: level 1 is stored and q1_t2 asks for 1.
    DataWrapperQuest::GetAchievement(AchievementType::BuildHouse, "b_10")->count = 1;
    QuestElement* row = Row("q1_t2");
    EXPECT_TRUE(row->IsCompleted());
    EXPECT_TRUE(DataWrapperQuest::IsQuestCompleted("q1_t2"));
}

TEST_F(QuestTracking, AHiddenQuestCompletesOnALaterDayOnly) {
    Boot();
    LoadIsland(List::Without);
    QuestState* state = DataWrapperQuest::GetQuestState("q1_t8");
    ASSERT_NE(state, nullptr);
    // The spawn time has to be set before the row is created, because the row decides at binding.
    // The gap is just one minute, yet it crosses midnight, so this passes when calendar days are
    // compared and would fail if 24 elapsed hours were required.
    state->spawnTimestamp = testsupport::kAccessorNow - 60; // 23:59 the day before
    QuestElement* yesterday = Row("q1_t8");
    EXPECT_TRUE(yesterday->IsCompleted());
    EXPECT_TRUE(DataWrapperQuest::IsQuestCompleted("q1_t8"));

    // The quest is now recorded as completed, so the record is cleared first and the quest
    // unlocked again to give it a fresh active state. Without both steps the second half would
    // start from a finished quest.
    DataWrapperQuest::ForgetCompletedQuest("q1_t8");
    DataWrapperQuest::ForceUnlockQuest("q1_t8");
    // The state is looked up again instead of reusing the pointer from above, since the quest was
    // completed and reopened in between. Spawn time and current time now fall on the same day, so
    // the quest must stay open.
    DataWrapperQuest::GetQuestState("q1_t8")->spawnTimestamp = testsupport::kAccessorNow;
    QuestElement* today = Row("q1_t8");
    EXPECT_FALSE(today->IsCompleted());
}

TEST_F(QuestTracking, ARecycledEntryLeavesNoHandlerOnTheBusAndATypeEightEntryFollowsNothing) {
    Boot();
    LoadIsland(List::Without);
    // Both baselines are taken after the island is loaded and before any row is made. The later
    // checks compare differences, so subscribers that belong to the rest of the game do not
    // matter.
    const std::size_t dataChange = bus->SubscriberCount(Type::OnDataChange);
    const std::size_t mining = bus->SubscriberCount(Type::OnMiningResource);

    QuestElement* row = Row("q1_t0");
    // Exactly one more handler: a row that subscribed twice would count each mined resource
    // double.
    EXPECT_EQ(bus->SubscriberCount(Type::OnMiningResource), mining + 1);
    // The same entry bound to the type-8 quest: it drops the mining subscription and takes none.
    row->Init(DataWrapperQuest::GetQuestState("q1_t8"), {});
    // The entry must also forget its type, not just leave the bus. A remembered type could make a
    // later recycle unsubscribe something it no longer holds.
    EXPECT_EQ(row->SubscribedType(), std::nullopt);
    EXPECT_EQ(bus->SubscriberCount(Type::OnMiningResource), mining);
    EXPECT_EQ(bus->SubscriberCount(Type::OnDataChange), dataChange) << "type 8 counts no message";

    // A fresh entry for type 8, then recycled: nothing stays subscribed.
    QuestElement* fresh = Row("q1_t8");
    EXPECT_EQ(bus->SubscriberCount(Type::OnDataChange), dataChange);
    // Taken while both entries are alive. Each of them listens for language changes even with a
    // type-8 quest, which is why the last check expects two fewer.
    const std::size_t language = bus->SubscriberCount(Type::OnChangeLanguage);
    // Deactivating the object is how an entry is recycled, so this is the moment at which its
    // subscriptions must go. An entry that kept them would still react while lying unused in the
    // pool.
    fresh->gameObject()->SetActive(false);
    row->gameObject()->SetActive(false);
    EXPECT_EQ(bus->SubscriberCount(Type::OnDataChange), dataChange);
    EXPECT_EQ(bus->SubscriberCount(Type::OnChangeLanguage), language - 2);
}

TEST_F(QuestTracking, AStateWithoutASheetRowIsDroppedAndItsEntryHides) {
    Boot();
    LoadIsland(List::Without);
    // The state is pushed straight into the saved list, past the accessors, to imitate a save that
    // still names a quest the sheet does not have.
    DataWrapperInfo::CurrentMap()->questStates.push_back(QuestState());
    DataWrapperInfo::CurrentMap()->questStates.back().id = "q1_gone";
    QuestElement* row = Row("q1_gone");
    EXPECT_FALSE(row->gameObject()->activeSelf());
    // Binding the row has to clear the state out of the save as well as hide the entry, so the
    // lookup finds nothing afterwards.
    EXPECT_EQ(DataWrapperQuest::GetQuestState("q1_gone"), nullptr);
    // r_101 is an id that another quest counts, so this is a normal message arriving at an entry
    // with no quest. The handler must cope with the null data instead of comparing ids through it.
    Send(Mined("r_101"));
    EXPECT_EQ(row->Data(), nullptr) << "it ignores what it still receives";
}

TEST_F(QuestTracking, AnUnreadableFocusCellIsLoggedWithTheQuest) {
    // This call replaces the sheet set by the fixture's constructor, so it has to come before
    // Boot. The cell is written with a semicolon, which the parser does not accept, while the rest
    // of the row is valid.
    Quests(R"([{"id":"q1_f","mapId":1,"type":0,"requirement":[{"id":"r_101","count":"5"}],"unlockLevel":1,
               "previous":[],"focusCell":"3;4"},
              {"id":"q0_00","mapId":1,"unlockLevel":999,"previous":[],"requirement":[{"id":"t_01","count":"1"}]}])");
    Boot();
    LoadIsland(List::Without);
    // The cell is parsed when the player asks to find the target, so the click is what brings out
    // the error. The expected text names both the bad value and the quest, and has two spaces
    // between them.
    Row("q1_f")->OnClickFind();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Can not Parse 3;4  in q1_f"), 1);
}

// ---- The dialog gate, with a dialog that has text ----

namespace {
// The shipped content with one more dialog, "dl_test", whose first line has a translation.
class ContentWithDialog {
public:
    // The content is copied first and changed only in the copy, so the shipped folder stays as it
    // was for other tests. The original root must be read before SetContentRoot replaces it.
    explicit ContentWithDialog(const std::filesystem::path& root) {
        const auto shipped = engine::Resources::ContentRoot();
        std::filesystem::copy(*shipped, root, std::filesystem::copy_options::recursive);
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete on disk before anything loads it.
        std::ofstream(root / "Dialogs" / "dl_test.json")
            << R"([{"characterId": 1, "dialogTranslationKey": "dialog_test_0", "emotion": 0}])";
        // Opening the stream empties the copied list, so the existing ids have to be written again
        // along with dl_test.
        std::ofstream(root / "Dialogs" / "DialogList.json")
            << R"(["dl_map_1", "dl_q1_01", "dl_q1_05", "dl_test"])";
        const auto table = root / "Localization" / "en" / "string_table_collection.json";
        // The table is read into memory in full before the same path is opened for writing, since
        // that opening empties the file.
        std::stringstream text;
        text << std::ifstream(table).rdbuf();
        std::string json = text.str();
        // The new entry goes right behind the first brace and ends with a comma, so {"a":"b"}
        // becomes {"dialog_test_0":"Hello there","a":"b"}. This yields valid JSON because the
        // table already has entries to follow the comma.
        json.insert(json.find('{') + 1, "\n  \"dialog_test_0\": \"Hello there\",");
        std::ofstream(table) << json;
        engine::Resources::SetContentRoot(root);
        // Reloading comes after the root has changed, so the translations are read from the copy
        // and dialog_test_0 has a text.
        engine::Localization::Reload();
    }
    // Undone in the same order, root first and then the texts, so that tests which follow do not
    // read from this folder.
    ~ContentWithDialog() {
        engine::Resources::SetContentRoot({});
        engine::Localization::Reload();
    }
};

class QuestDialogGate : public testsupport::QuestFixture {
protected:
    QuestDialogGate()
        : content(folder.path() / "content") {
        Quests(R"([{"id":"q1_d","mapId":1,"type":0,"requirement":[{"id":"r_101","count":"2"}],"unlockLevel":1,
                    "previous":[],"dialogId":"dl_test"},
                   {"id":"q0_00","mapId":1,"unlockLevel":999,"previous":[],"requirement":[{"id":"t_01","count":"1"}]}])");
    }
    // A member of the derived class is built after the base and destroyed before it. The folder
    // therefore exists when the content is copied into it, and the root is put back before the
    // base part of the fixture goes away.
    ContentWithDialog content;
};
} // namespace

TEST_F(QuestDialogGate, AQuestNeverCompletesBeforeItsDialogEvenAtTwiceItsTarget) {
    Boot();
    LoadIsland(List::Without);
    QuestElement* row = Row("q1_d");
    EXPECT_TRUE(row->iconWait.Get()->activeSelf()) << "the dialog is pending";
    // Four messages against a target of 2 give the row several chances to complete, at 2 and at
    // each count beyond it, while the dialog is still unplayed.
    for (int i = 0; i < 4; ++i)
        Send(Mined("r_101"));
    Frames(2);
    // The gate holds back completion, not counting: progress runs on past the target to 4, so
    // nothing the player did before the dialog is lost.
    EXPECT_EQ(row->Progress().progress, 4);
    EXPECT_FALSE(row->IsCompleted()) << "twice the target, the dialog not played";
    DialogController* dialogs = DialogController::Instance();
    ASSERT_NE(dialogs, nullptr);
    EXPECT_EQ(dialogs->CurrentDialogId(), "dl_test") << "the entry asked for its dialog on the next frame";
    row->OnClick();
    EXPECT_FALSE(row->IsCompleted()) << "a tap while the dialog runs asks for it again, nothing more";

    // Skipping counts as having played the dialog. No mining message follows, so the row must
    // check its progress again by itself when the dialog ends, or a quest already at 4 of 2 would
    // stay open until the next resource.
    dialogs->OnClickSkip();
    EXPECT_TRUE(row->IsCompleted()) << "the dialog played: the quest goes on and completes";
    EXPECT_FALSE(row->iconWait.Get()->activeSelf());
    EXPECT_TRUE(DataWrapperQuest::IsQuestCompleted("q1_d"));
}

TEST_F(QuestTracking, TheFindTargetsTheFirstBuildingShortOfItsLevelAndRecordsNoOtherIdAsABuilding) {
    Boot();
    LoadIsland(List::Without);
    // q1_t0 asks for a resource, so its id must not be looked up as if it were a building. A
    // lookup that adds a record for an unknown id would leave an r_101 entry in the save, which is
    // what the search below looks for.
    Row("q1_t0")->OnClickFind();
    const auto& buildings = DataWrapperInfo::CurrentMap()->buildingStates;
    EXPECT_TRUE(std::none_of(buildings.begin(), buildings.end(), [](const auto& b) {
        return b.id == "r_101";
    })) << "a sapling is no building of the island's save";
    // q1_t2 does ask for a building, so here the find has to settle on b_10.
    QuestElement* build = Row("q1_t2");
    build->OnClickFind();
    EXPECT_EQ(build->idBuilding, "b_10") << "not built yet: level -1 is short of 1";
}
