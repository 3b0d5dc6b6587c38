// The cave quests on island 1: the table that makes the panel, the rows that count, complete and are
// claimed, the cave level's count-up and gift, the unlocking of gated quests and the table's red dot.
#include "BuildingKindsFixture.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/saved/CaveQuestState.h"
#include "data/tables/ConfigWrapperLevel.h"
#include "data/tables/ConfigWrapperQuest.h"
#include "engine/base/Log.h"
#include "objects/buildings/CaveQuestTable.h"
#include "progression/cave/CaveQuestElement.h"
#include "progression/cave/CaveQuestPanel.h"
#include "progression/rewards/PopupGift.h"
#include "world/harvest/ArrowFind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testsupport {
namespace {

// Drives the cave quests by the messages and calls the game itself uses. Start puts quest and
// level sheets into the remote config, quests are made active, PlaceTable places the table that
// makes the panel, and messages then move the rows. The order matters: Start empties the active
// list, so quests are activated after it, and the first rows are bound when the panel is made, so
// they are activated before the table is placed. Results are read from the row texts, the saved
// quest states, the recorded announcements and the table's red dot.
constexpr const char* TABLE = "b_121";

// Adds the cave table and a second recorder to the building fixture, so that quest announcements
// are counted apart from whatever a test listens to through the base's own recorder.
class CaveQuests : public BuildingKindsFixture {
protected:
    // The bus is given the address of caveMessages, a member of this fixture. The destructor body
    // runs before members are destroyed, so a bus that is still there lets go of the recorder
    // while it exists.
    ~CaveQuests() override {
        if (auto* bus = ManagerContainer::FindManager<MessageManager>())
            bus->RemoveSubscriber(ZelMessageType::OnDoneCaveQuest, &caveMessages);
    }

    // Island 1 with these cave quest and cave level sheets, the player at `level`.
    void Start(const std::string& quests, const std::string& levels, int level = 8) {
        // The base fixture starts the game first, because the managers and config tables below are
        // looked up through it.
        BuildingKindsFixture::Start();
        auto& remote = engine::CloudRemoteConfig::Current();
        remote.SetServerValue("ConfigCaveQuests", quests);
        // An empty levels string leaves the cave level sheet as it is instead of replacing it with
        // empty text.
        if (!levels.empty()) remote.SetServerValue("ConfigCaveLevels", levels);
        remote.FetchAsync(0, {});
        // The sheets take the fetch-then-activate way into the config, and two frames pass before
        // the LoadConfig calls below read them.
        remote.ActivateAsync({});
        Frames(2);
        if (auto* firebase = FirebaseServiceController::Instance()) {
            firebase->isTestMode = false;
            firebase->hasCompleteInitFirebase = true;
        }
        ConfigWrapperQuest::Instance()->LoadConfig();
        ConfigWrapperLevel::Instance()->LoadConfig();
        DataWrapperInfo::SetLevel(level);
        // Drops the active quests left by the start, so the rows a test sees come from its own
        // activation.
        DataWrapperQuest::GetAllActiveCaveQuests().clear();
        // Subscribed last, so the recorder holds no announcement from the start itself.
        ManagerContainer::FindManager<MessageManager>()->AddSubscriber(ZelMessageType::OnDoneCaveQuest,
                                                                       &caveMessages);
    }

    // The table placed as the island restores it; its panel is made a frame later.
    CaveQuestPanel* PlaceTable() {
        // Callers check the result for null before they use the panel, since a panel that was not
        // made would otherwise end the whole test program.
        table = Place<CaveQuestTable>(TABLE, BuildingKind::CaveQuestTable, 1, {5, 2});
        Frames(3);
        return CaveQuestPanel::Instance();
    }

    // Writes fresh states straight into the saved active list, past the level and previous-quest
    // conditions. A quest added after the panel was made gets no row from this alone; the language
    // test calls Initialize again for that.
    void Activate(std::initializer_list<const char*> ids) {
        for (const char* id : ids)
            DataWrapperQuest::GetAllActiveCaveQuests().emplace_back(id);
    }

    // Looks a row up by quest id. Null covers three cases: no panel, no entry for the id, and an
    // entry whose object has been destroyed.
    static CaveQuestElement* Row(const std::string& id) {
        CaveQuestPanel* panel = CaveQuestPanel::Instance();
        if (panel == nullptr) return nullptr;
        const auto found = panel->activeElements.find(id);
        return found != panel->activeElements.end() ? found->second.Get() : nullptr;
    }
    // The fallback text makes a missing row show up in the failed comparison instead of as a null
    // access.
    static std::string ProgressText(const std::string& id) {
        CaveQuestElement* row = Row(id);
        return row != nullptr && row->textProgress.Get() ? std::string(row->textProgress.Get()->text)
                                                         : std::string("(no row)");
    }
    // The first child of the list is the top row; a null row counts as not on top.
    static bool IsTopRow(const CaveQuestElement* row) {
        return row != nullptr && row->gameObject()->parent()->GetChild(0) == row->gameObject();
    }
    static void Send(const Message& message) {
        ManagerContainer::FindManager<MessageManager>()->SendMessage(message);
    }
    // Sends the message alone. Nothing is added to the storage here, so a row that moves has
    // counted the message.
    static void Receive(const std::string& id, int amount) {
        Send(Message::Of<ZelMessageType::OnReceiveItem>({.id = id, .amount = amount, .isRemove = false}));
    }
    // A popup that does not exist counts as not shown.
    static bool GiftShown(const CaveQuestPanel& panel) {
        return panel.popupGift.Get() != nullptr && panel.popupGift.Get()->IsShown();
    }
    bool DotLit() const { return table != nullptr && Shown(table->noti); }
    // Opens the panel by a tap on the table and lets its first-show step run.
    void Open() {
        // Goes through the table and not the panel, so the table's level condition applies: below
        // level 8 nothing opens.
        table->OpenFunctionPanel();
        engine.RunSeconds(0.6);
    }
    // Declaring Shown here hides the base fixture's overloads of that name. The using declaration
    // below brings them back, and DotLit needs them.
    std::string Shown(const engine::WeakRef<engine::Text>& text) const {
        return text.Get() != nullptr ? std::string(text.Get()->text) : std::string("(none)");
    }
    using BuildingKindsFixture::Shown;

    BusRecorder caveMessages;
    CaveQuestTable* table = nullptr;
};

// Writes one quest row as JSON text, with the count as a string and the other numbers bare.
// SheetRow("cq_a", 1, 5, "m_07", 1) gives type 1, expCave 5, unlockLevel 8, an empty previous list
// and one requirement of m_07 with count "1". The ids go in unescaped, so they must hold no
// quotes.
std::string SheetRow(const char* id, int type, int exp, const char* requirement, int count,
                     int unlockLevel = 8, const char* previous = "") {
    std::string row = std::string(R"({"id":")") + id + R"(","type":)" + std::to_string(type) +
                      R"(,"expCave":)" + std::to_string(exp) + R"(,"unlockLevel":)" +
                      std::to_string(unlockLevel) + R"(,"previous":[)";
    // No previous quest has to give an empty array, not an array with an empty id in it.
    if (*previous) row += std::string("\"") + previous + "\"";
    row += std::string(R"(],"useAchievement":false,"requirement":[{"id":")") + requirement +
           R"(","count":")" + std::to_string(count) + R"("}]})";
    return row;
}

// Level 0 needs 100 points and gives nothing; level 1 needs 50, and reaching it gives three
// ss_001.
constexpr const char* LEVELS = R"([{"level":0,"expNeed":100,"rewards":[]},)"
                               R"({"level":1,"expNeed":50,"rewards":[{"id":"ss_001","count":"3"}]}])";

TEST_F(CaveQuests, AReceiveQuestCountsAmountsAnnouncesItsGoalMovesToTheTopAndThenKeepsItsText) {
    Start("[" + SheetRow("cq_t1", 1, 10, "m_07", 10) + "," + SheetRow("cq_t2", 0, 10, "r_111", 5) + "]",
          LEVELS);
    // cq_t1 is activated first so that its row starts below the row of cq_t2; otherwise its later
    // move to the top could not be seen.
    Activate({"cq_t1", "cq_t2"});
    ASSERT_NE(PlaceTable(), nullptr) << "the table makes the panel when the island starts";
    EXPECT_FALSE(CaveQuestPanel::Instance()->IsShown()) << "made hidden";
    EXPECT_FALSE(IsTopRow(Row("cq_t1"))) << "the later quest's row is on top";
    EXPECT_EQ(ProgressText("cq_t1"), "0/10");

    Receive("m_07", 4);
    EXPECT_EQ(ProgressText("cq_t1"), "4/10");
    Receive("m_02", 6);
    EXPECT_EQ(ProgressText("cq_t1"), "4/10") << "another item counts nothing";
    EXPECT_TRUE(caveMessages.received.empty());
    Receive("m_07", 6);
    EXPECT_EQ(ProgressText("cq_t1"), "10/10");
    ASSERT_EQ(caveMessages.received.size(), 1u);
    // The announcement carries the row's game object, not the quest id.
    EXPECT_EQ(caveMessages.received[0].Payload<ZelMessageType::OnDoneCaveQuest>().object,
              Row("cq_t1")->gameObject());
    EXPECT_TRUE(Row("cq_t1")->hasDone);
    EXPECT_TRUE(Row("cq_t1")->btnClaim.Get()->interactable());
    EXPECT_TRUE(IsTopRow(Row("cq_t1")));
    EXPECT_TRUE(DotLit()) << "the table shows that a claim waits";

    Receive("m_07", 5);
    EXPECT_EQ(ProgressText("cq_t1"), "10/10") << "the text stops changing once the goal is met";
    // The saved progress is not capped at the goal: 4 + 6 + 5 gives 15 while the row still reads
    // 10/10.
    EXPECT_EQ(DataWrapperQuest::GetCaveQuestState("cq_t1")->progress, 15);
    EXPECT_EQ(caveMessages.received.size(), 2u) << "announced again at each check while it waits";
    EXPECT_FALSE(Row("cq_t2")->hasDone);
}

TEST_F(CaveQuests, ABuildingQuestWhoseBuildingStandsAtItsLevelIsDoneWhenBound) {
    Start("[" + SheetRow("cq_b", 2, 10, "b_20", 1) + "]", LEVELS);
    // The building is written into the saved records only and no message is sent, so the quest can
    // be done only by the check made when its row is bound.
    DataWrapperBuilding::CreateBuilding("b_20", Vector2IntSerializable(engine::Vector2Int{12, 12}));
    DataWrapperBuilding::GetBuildingState("b_20")->level = 1;
    Activate({"cq_b"});
    ASSERT_NE(PlaceTable(), nullptr);
    ASSERT_NE(Row("cq_b"), nullptr);
    EXPECT_TRUE(Row("cq_b")->hasDone);
    EXPECT_EQ(ProgressText("cq_b"), "1/1");
    EXPECT_EQ(caveMessages.received.size(), 1u);
    EXPECT_TRUE(DataWrapperQuest::GetCaveQuestState("cq_b")->hasLog) << "its start was logged once";
}

TEST_F(CaveQuests, ZoneAndQuestGoalsCompleteOnTheirFirstMatchingMessage) {
    Start("[" + SheetRow("cq_z", 5, 10, "q1_05", 1) + "," + SheetRow("cq_q", 7, 10, "q1_05", 1) + "]",
          LEVELS);
    Activate({"cq_z", "cq_q"});
    ASSERT_NE(PlaceTable(), nullptr);
    // Pairs a goal kind with the message that meets it: type 5 with a reached zone, type 7 with a
    // completed quest. Lambdas without captures convert to the plain function pointer.
    struct Case {
        const char* quest;
        Message (*message)(const std::string& id);
    };
    const Case cases[] = {
        {"cq_z",
         [](const std::string& id) { return Message::Of<ZelMessageType::OnReachQuestZone>({.id = id}); }},
        {"cq_q",
         [](const std::string& id) { return Message::Of<ZelMessageType::OnCompleteQuest>({.id = id}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quest);
        Send(c.message("q1_04"));
        // Both quests ask for q1_05. In the second round this also shows that the zone message
        // sent for cq_z with that id did not count for cq_q.
        EXPECT_EQ(ProgressText(c.quest), "0/1") << "another quest's id counts nothing";
        Send(c.message("q1_05"));
        EXPECT_EQ(ProgressText(c.quest), "1/1");
        EXPECT_TRUE(Row(c.quest)->hasDone);
    }
}

TEST_F(CaveQuests, AClaimAcrossACaveLevelOpensTheGiftAndCountsTheOldLevelUpThenTheNewOneFromZero) {
    Start("[" + SheetRow("cq_t1", 1, 30, "m_07", 1) + "]", LEVELS);
    // Set before the panel is made, so the bar has 80 of 100 to show when it opens.
    DataWrapperInfo::SetLevelCave(0);
    DataWrapperInfo::SetExpCave(80);
    Activate({"cq_t1"});
    CaveQuestPanel* panel = PlaceTable();
    ASSERT_NE(panel, nullptr);
    Receive("m_07", 1);
    Open();
    ASSERT_TRUE(panel->IsShown());
    EXPECT_EQ(Shown(panel->textLevel), "Level 0");
    EXPECT_EQ(Shown(panel->textProgress), "80/100");
    EXPECT_FALSE(GiftShown(*panel));

    CaveQuestElement* row = Row("cq_t1");
    row->OnClickClaim();
    // The quest's 30 points make 110; level 0 takes 100 of them, which leaves level 1 with 10. The
    // saved values, the gift and the completed list have changed by the time the claim returns,
    // with no frame run; the bar and the leaving row follow over the next seconds.
    EXPECT_EQ(DataWrapperInfo::LevelCave(), 1);
    EXPECT_EQ(DataWrapperInfo::ExpCave(), 10);
    ASSERT_TRUE(GiftShown(*panel)) << "the gift of cave level 1 opens at the claim";
    const PopupGift& gift = *panel->popupGift.Get();
    ASSERT_EQ(gift.rewards.size(), 1u);
    EXPECT_EQ(gift.rewards[0].id, "ss_001");
    EXPECT_EQ(gift.rewards[0].count, 3);
    EXPECT_EQ(gift.source, "cave_quest");
    EXPECT_EQ(gift.sub, "Ingame");
    EXPECT_FALSE(panel->btnClose.Get()->interactable()) << "the panel stays until the claim is processed";
    EXPECT_EQ(DataWrapperQuest::GetCaveQuestState("cq_t1"), nullptr);
    EXPECT_TRUE(DataWrapperQuest::IsCaveQuestCompleted("cq_t1"));

    // Every text the bar shows, frame by frame, until the row has left.
    std::vector<std::string> shown{Shown(panel->textProgress)};
    // The level text at the moment the bar first reads 10/50, which shows that the level changed
    // no later than the bar.
    std::string levelAtTen;
    // Samples six seconds at 60 frames a second, one frame at a time so that no step of the count
    // is missed. A text is kept only when it differs from the last, which gives 80/100, 81/100 and
    // so on to 100/100, then 0/50 up to 10/50.
    for (int frame = 0; frame < 60 * 6; ++frame) {
        Frames(1);
        const std::string now = Shown(panel->textProgress);
        if (now != shown.back()) shown.push_back(now);
        if (now == "10/50" && levelAtTen.empty()) levelAtTen = Shown(panel->textLevel);
    }
    // The list begins with the text from before the claim, so index 1 is the first change; the
    // size is checked before any index is used.
    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ(shown[1], "81/100") << "counted one point at a time from what was shown";
    const auto full = std::find(shown.begin(), shown.end(), "100/100");
    ASSERT_NE(full, shown.end()) << "the old level fills up first";
    ASSERT_NE(full + 1, shown.end());
    EXPECT_EQ(*(full + 1), "0/50") << "then the new level counts from 0";
    EXPECT_EQ(shown.back(), "10/50");
    EXPECT_EQ(levelAtTen, "Level 1");
    EXPECT_EQ(panel->currentLevel, 1);
    EXPECT_EQ(Row("cq_t1"), nullptr) << "the claimed row went back to the pool";
    // A finished row moves from activeElements to poolElements and is kept for a later quest.
    EXPECT_EQ(panel->poolElements.size(), 1u);
    EXPECT_TRUE(panel->btnClose.Get()->interactable());
}

TEST_F(CaveQuests, TheTablesDotStaysLitWhileAnotherQuestWaitsForItsClaim) {
    Start("[" + SheetRow("cq_a", 1, 5, "m_07", 1) + "," + SheetRow("cq_b", 1, 5, "m_02", 1) + "]", LEVELS);
    Activate({"cq_a", "cq_b"});
    ASSERT_NE(PlaceTable(), nullptr);
    Receive("m_07", 1);
    Receive("m_02", 1);
    ASSERT_TRUE(DotLit());
    Open();
    // No frame runs between a claim and the look at the dot, so the claim itself has to bring the
    // dot up to date.
    Row("cq_a")->OnClickClaim();
    EXPECT_TRUE(DotLit()) << "cq_b still waits";
    Row("cq_b")->OnClickClaim();
    EXPECT_FALSE(DotLit());
    EXPECT_FALSE(CaveQuestPanel::Instance()->CheckQuestDone());
}

TEST_F(CaveQuests, AClaimLeftWaitingByAClosingIsProcessedAtTheNextOpening) {
    Start("[" + SheetRow("cq_a", 1, 5, "m_07", 1) + "]", LEVELS);
    Activate({"cq_a"});
    CaveQuestPanel* panel = PlaceTable();
    ASSERT_NE(panel, nullptr);
    Receive("m_07", 1);
    Open();
    Row("cq_a")->OnClickClaim();
    // Hidden in the same frame as the claim, before the queue can be worked off.
    panel->Hide();
    // Longer than the three seconds that are enough after the reopening below, so a queue still
    // full here has stopped and is not merely slow.
    engine.RunSeconds(4);
    ASSERT_FALSE(panel->IsShown());
    EXPECT_EQ(panel->completeQuestsQueue.size(), 1u) << "its processing stopped with the panel";
    Open();
    engine.RunSeconds(3);
    EXPECT_TRUE(panel->completeQuestsQueue.empty());
    EXPECT_TRUE(panel->activeElements.empty()) << "the claimed row went back to the pool";
    EXPECT_TRUE(panel->btnClose.Get()->interactable());
}

TEST_F(CaveQuests, ALanguageChangeRetranslatesOnlyTheRowsBoundWhileThePanelWasShown) {
    Start("[" + SheetRow("cq_a", 1, 5, "m_07", 1) + "," + SheetRow("cq_b", 1, 5, "m_02", 1) + "]", LEVELS);
    // Only cq_a is active when the table is placed, so its row is bound while the panel is hidden.
    // cq_b is added after the opening and gets its row from the second Initialize.
    Activate({"cq_a"});
    CaveQuestPanel* panel = PlaceTable();
    ASSERT_NE(panel, nullptr);
    Open();
    Activate({"cq_b"});
    panel->Initialize();
    Frames(2);
    ASSERT_NE(Row("cq_b"), nullptr);
    // A marker that no translation gives, so a row that still shows it was not retranslated.
    for (const char* id : {"cq_a", "cq_b"})
        Row(id)->textDescription.Get()->text = "stale";
    Send(Message::Of<ZelMessageType::OnChangeLanguage>());
    EXPECT_EQ(Shown(Row("cq_a")->textDescription), "stale") << "bound while the panel was hidden";
    EXPECT_EQ(Shown(Row("cq_b")->textDescription), GameUtils::GetTranslateText("name_cq_b"));
}

TEST_F(CaveQuests, AQuestGatedByALevelAppearsWhenThePlayerReachesIt) {
    Start("[" + SheetRow("cq_a", 1, 5, "m_07", 1) + "," + SheetRow("cq_b", 1, 5, "m_02", 1, 9, "cq_a") + "]",
          LEVELS, 8);
    // Uses the game's own unlock step in place of Activate, so the conditions count: cq_a is free
    // at level 8, while cq_b needs cq_a completed and level 9.
    DataWrapperQuest::UnlockNewCaveQuests();
    CaveQuestPanel* panel = PlaceTable();
    ASSERT_NE(panel, nullptr);
    Receive("m_07", 1);
    Open();
    Row("cq_a")->OnClickClaim();
    engine.RunSeconds(3);
    EXPECT_TRUE(panel->activeElements.empty()) << "cq_b waits for level 9";

    // Gives just the points level 8 needs, through AddExp and not SetLevel, so that the level-up
    // itself has to unlock cq_b.
    DataWrapperInfo::AddExp(ConfigWrapperLevel::GetLevelData(8)->expNeed);
    ASSERT_EQ(DataWrapperInfo::Level(), 9);
    ASSERT_NE(DataWrapperQuest::GetCaveQuestState("cq_b"), nullptr);
    ASSERT_NE(Row("cq_b"), nullptr) << "its row is there at once";
    EXPECT_TRUE(Row("cq_b")->gameObject()->activeSelf());
    EXPECT_EQ(ProgressText("cq_b"), "0/1");
}

TEST_F(CaveQuests, TheTableOpensFromItsUnlockLevelAndCountsItsOpeningForItsQuest) {
    Start("[" + SheetRow("cq_a", 1, 5, "m_07", 1) + "]", LEVELS, 7);
    Activate({"cq_a"});
    CaveQuestPanel* panel = PlaceTable();
    ASSERT_NE(panel, nullptr);
    table->idQuest = "q1_99";
    // Listening starts before the refused opening, so the single message counted later also shows
    // that the refusal sent none.
    Listen({ZelMessageType::OnCompleteQuest});
    table->OpenFunctionPanel();
    EXPECT_FALSE(panel->IsShown()) << "below level 8";
    DataWrapperInfo::SetLevel(8);
    table->OpenFunctionPanel();
    EXPECT_TRUE(panel->IsShown());
    ASSERT_EQ(messages.received.size(), 1u);
    // The message carries the table's building id, not the idQuest set above.
    EXPECT_EQ(messages.received[0].Payload<ZelMessageType::OnCompleteQuest>().id, TABLE);
    table->OpenFunctionPanel();
    EXPECT_EQ(messages.received.size(), 1u) << "an open panel is not opened again";

    // The find navigator points at the table by the cave quest kind.
    EXPECT_TRUE(MapManager::Instance()->FindSource("cq_01"));
    // One level lower the same search fails, so the navigator keeps to the table's unlock level
    // too.
    DataWrapperInfo::SetLevel(7);
    EXPECT_FALSE(MapManager::Instance()->FindSource("cq_01"));
}

TEST_F(CaveQuests, ASavedQuestWithoutARowIsDroppedAndAMissingCaveLevelLeavesBarAndGiftOut) {
    // Cave level 1 has no row.
    Start("[" + SheetRow("cq_t1", 1, 30, "m_07", 1) + "]",
          R"([{"level":0,"expNeed":10,"rewards":[]},{"level":2,"expNeed":50,"rewards":[]}])");
    // 5 points and the quest's 30 pass the 10 that level 0 needs, so the claim raises the cave
    // level to 1, the level the sheet leaves out.
    DataWrapperInfo::SetLevelCave(0);
    DataWrapperInfo::SetExpCave(5);
    Activate({"cq_gone", "cq_t1"});
    CaveQuestPanel* panel = PlaceTable();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(DataWrapperQuest::GetCaveQuestState("cq_gone"), nullptr) << "dropped from the saved list";
    EXPECT_NE(DataWrapperQuest::GetCaveQuestState("cq_t1"), nullptr);
    // The saved state is gone but the row object stays, switched off and moved to the end of the
    // list, behind the rows in use.
    ASSERT_NE(Row("cq_gone"), nullptr);
    EXPECT_FALSE(Row("cq_gone")->gameObject()->activeSelf());
    EXPECT_EQ(Row("cq_gone")->gameObject()->parent()->children().back().get(), Row("cq_gone")->gameObject());

    Receive("m_07", 1);
    Open();
    EXPECT_EQ(Shown(panel->textProgress), "5/10");
    // Capturing starts right before the claim, so an error counted below was logged by it or after
    // it.
    engine::LogCapture log;
    Row("cq_t1")->OnClickClaim();
    EXPECT_EQ(DataWrapperInfo::LevelCave(), 1);
    EXPECT_FALSE(GiftShown(*panel)) << "no row, no gift";
    EXPECT_GE(log.Count(engine::LogLevel::Error, "no cave level row for level 1"), 1);
    engine.RunSeconds(4);
    EXPECT_EQ(Shown(panel->textProgress), "10/10") << "the old level filled up; the new one has no bar";
    EXPECT_TRUE(panel->btnClose.Get()->interactable());
}

} // namespace
} // namespace testsupport
