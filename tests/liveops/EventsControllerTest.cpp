// The ranking events against the fake back end: which level-ups ask for an event, how consumed items
// score, and how an ended event completes: paid with its finished mark in one save, its page shown, its
// claim sent, once.
#include "EventsFixture.h"

#include "data/accessors/player/DataWrapperItem.h"

using namespace game;
using testsupport::FakeFeatureServices;
using testsupport::RecordingRewardPopup;

namespace {

// Runs the leaderboard controller against a fake back end and follows a ranking event through its
// life. A level-up sends a request, the answer starts an instance with a saved state, consumed
// items raise that state's score, and a finished answer pays the rewards, marks the trigger point
// and sends a claim. Answers arrive over later frames, so tests wait with Until for what should
// happen and run extra frames to show that nothing more does. Player data, saved event states and
// the back end's request log are shared by the steps within a test.
constexpr const char* MILESTONES = "100,ss_003,50|300,ss_001,5";

class Events : public testsupport::EventsFixture {
protected:
    // Only the sheet is filled here. Each test boots the board itself, so it can first prepare
    // whatever the boot should find.
    void SetUp() override {
        sheets["ConfigLevels"] = R"([{"level":1,"expNeed":100},{"level":6,"expNeed":100},
            {"level":7,"expNeed":100},{"level":8,"expNeed":100},{"level":9,"expNeed":100}])";
    }
    // Only prepares the back end's answer. Nothing starts until the board asks for this trigger
    // point.
    void Run(const std::string& id, const std::string& triggerPoint, const std::string& scoreType,
             const std::string& milestones = MILESTONES) {
        features.SetProgressEvent(
            triggerPoint, FakeFeatureServices::ProgressEvent(id, triggerPoint, scoreType, milestones));
    }
    // Level-ups to `level` until its event runs.
    void StartByLevel(int level, const std::string& triggerPoint) {
        // The instance appears only after the back end's answer is handled, hence the wait. The
        // fatal assertion ends just this helper, not the calling test.
        LevelUpTo(level);
        ASSERT_TRUE(Until([&] { return board->GetLeaderBoardInstance(triggerPoint) != nullptr; }))
            << "no event started for " << triggerPoint;
    }
    // Gives -1 when no state is running, which keeps a missing event apart from one with a score
    // of 0.
    static int Score(const std::string& triggerPoint) {
        const EventState* state = DataWrapperEvent::GetEventState(triggerPoint);
        return state != nullptr ? state->score : -1;
    }
};

TEST_F(Events, LevelUpsAskFromLevelSevenForTriggerPointsNeitherFinishedNorRunning) {
    BootWithBoard();
    ASSERT_TRUE(LogIn());
    // Sets up one running trigger point, level8, and one finished, level9, so both reasons for not
    // asking are covered.
    DataWrapperEvent::StartEvent(Saved("e8", "level8", 0));
    DataWrapperEvent::StartEvent(Saved("e9", "level9", 0));
    DataWrapperEvent::CompleteEvent("level9");
    // Asked for nothing: level 6, a running trigger point and a finished one. Then level 7, whose
    // request is the one the server sees.
    for (int level : {6, 8, 9, 7})
        LevelUpTo(level);
    ASSERT_TRUE(Until([&] { return !Asked().empty(); }));
    // Extra frames give an unwanted late request the chance to show up before the list is
    // compared.
    Frames(10);
    EXPECT_EQ(Asked(), std::vector<std::string>{"level7"});
    EXPECT_EQ(board->GetLeaderBoardInstance("level7"), nullptr) << "the fake back end runs no event there";
    EXPECT_TRUE(DataWrapperEvent::GetEventState("level7") == nullptr);
}

TEST_F(Events, WithoutLoginOrWithTheSwitchOffAndNothingSavedLevelUpsAskNothing) {
    BootWithBoard();
    Run("e7", "level7", "x|m_01,5");
    // The event is available, so only the missing login holds the request back.
    LevelUpTo(7); // logged out: this level never asks again
    ASSERT_TRUE(LogIn());
    Frames(10);
    EXPECT_TRUE(Asked().empty());

    Remote("should_enable_event", "0");
    // The switch takes effect when Initialize runs, so each change of it is followed by a new
    // call.
    board->Initialize();
    EXPECT_FALSE(board->IsListening());
    LevelUpTo(8);
    Run("e9", "level9", "x|m_01,5");
    Remote("should_enable_event", "1");
    board->Initialize();
    LevelUpTo(9);
    ASSERT_TRUE(Until([&] { return !Asked().empty(); }));
    // Level 9 alone: the level-ups missed while logged out or switched off are not made up for
    // later.
    EXPECT_EQ(Asked(), std::vector<std::string>{"level9"});
}

TEST_F(Events, ConsumedItemsScorePointsTimesAmountForEveryEventThatListsThem) {
    BootWithBoard();
    ASSERT_TRUE(LogIn());
    // Both events list m_01, at 5 points here and 2 in the other, so a mixed-up points table would
    // show in the scores.
    Run("e7", "level7", "x|m_01,5|t_02,10");
    Run("e8", "level8", "y|m_01,2");
    StartByLevel(7, "level7");
    const LeaderboardController::LeaderBoardInstance* first = board->GetLeaderBoardInstance("level7");
    EXPECT_EQ(first->progressInfo, (std::map<std::string, int>{{"m_01", 5}, {"t_02", 10}}));
    ASSERT_EQ(first->mileStones.size(), 2u);
    EXPECT_EQ(first->mileStones[1].score, 300);
    ASSERT_NE(DataWrapperEvent::GetEventState("level7"), nullptr) << "the new state is saved at once";
    EXPECT_EQ(DataWrapperEvent::GetEventState("level7")->id, "e7");

    Consume("m_01", 3);
    // 3 items at 5 points each.
    EXPECT_EQ(Score("level7"), 15);
    Consume("m_02", 4); // listed by no event
    EXPECT_EQ(Score("level7"), 15);

    StartByLevel(8, "level8");
    Consume("m_01", 1);
    Consume("t_02", 2);
    // One m_01 adds 5 and two t_02 add 20, giving 40.
    EXPECT_EQ(Score("level7"), 15 + 5 + 20);
    // Just the one m_01 consumed after this event started counts, at 2 points; the three before it
    // do not.
    EXPECT_EQ(Score("level8"), 2);
    Save();
    ExpectReloadGivesSameState();
}

TEST_F(Events, AnEventWhoseTextsDoNotReadOrThatAnswersAnotherTriggerPointStartsNothing) {
    struct Case {
        int level;
        nlohmann::json event;
        const char* why;
    };
    // The first two answers fail on their texts. The third reads well but names level5 although
    // level9 was asked for.
    const std::vector<Case> cases = {
        {7, FakeFeatureServices::ProgressEvent("e7", "level7", "x|m_01,5", "100,ss_003"),
         "a milestone short"},
        {8, FakeFeatureServices::ProgressEvent("e8", "level8", "x|m_01,five", MILESTONES),
         "points not a number"},
        {9, FakeFeatureServices::ProgressEvent("e9", "level5", "x|m_01,5", MILESTONES),
         "another trigger point"},
    };
    BootWithBoard();
    ASSERT_TRUE(LogIn());
    for (const Case& c : cases)
        features.SetProgressEvent("level" + std::to_string(c.level), c.event);
    for (const Case& c : cases) {
        // Counting the requests beforehand makes the wait below end on this case's own request,
        // not an earlier one.
        const std::size_t before = backend.RequestsTo(EVENTS_PATH).size();
        LevelUpTo(c.level);
        ASSERT_TRUE(Until([&] { return backend.RequestsTo(EVENTS_PATH).size() > before; })) << c.why;
        // The request has only been seen so far; these frames let its answer be handled before
        // checking that nothing started.
        Frames(10);
        const std::string triggerPoint = "level" + std::to_string(c.level);
        EXPECT_EQ(board->GetLeaderBoardInstance(triggerPoint), nullptr) << c.why;
        EXPECT_EQ(DataWrapperEvent::GetEventState(triggerPoint), nullptr) << c.why;
        EXPECT_TRUE(DataWrapperEvent::GetActiveEvents().empty()) << c.why;
    }
    EXPECT_TRUE(board->listLeaderBoardInstance().empty());
}

TEST_F(Events, AnEndedEventPaysItsUnclaimedReachedMilestonesAndRankRewardOnceAnIslandIsAlone) {
    RecordingRewardPopup popup;
    BootWithBoard(); // the splash scene: the completion waits
    ASSERT_TRUE(LogIn());
    features.SetFinishedEvents(
        nlohmann::json::array({FakeFeatureServices::FinishedEvent("e7", 2, "ss_001,20|m_01,3", MILESTONES)}));
    // A score of 320 reaches both milestones, 100 and 300, but index 0 is already claimed, so only
    // index 1 is still owed.
    DataWrapperEvent::StartEvent(Saved("e7", "level7", 320, {0}));
    const int gems = DataWrapperItem::Gem();
    const int coins = DataWrapperItem::Coin();
    board->Initialize();
    Frames(120);
    EXPECT_TRUE(backend.RequestsTo(FINISHES_PATH).empty()) << "no island scene yet";

    LoadIsland();
    ASSERT_TRUE(Until([&] { return DataWrapperEvent::IsEventCompleted("level7"); }));
    // 20 for the rank plus 5 for the milestone at 300; both are paid in ss_001, which counts as
    // gems.
    EXPECT_EQ(DataWrapperItem::Gem(), gems + 20 + 5) << "the rank reward and milestone 1";
    EXPECT_EQ(DataWrapperItem::Coin(), coins) << "milestone 0 was claimed before";
    EXPECT_EQ(DataWrapperItem::GetItem("m_01"), 3);
    EXPECT_EQ(DataWrapperEvent::GetEventState("level7"), nullptr);
    ASSERT_EQ(popup.pages.size(), 1u);
    EXPECT_EQ(popup.pages[0].top, 2);
    EXPECT_EQ(popup.pages[0].triggerPoint, "level7");
    EXPECT_EQ(popup.pages[0].topRewards.size(), 2u);
    // The page lists what this completion paid, so the milestone claimed earlier is absent.
    ASSERT_EQ(popup.pages[0].mileStoneRewards.size(), 1u);
    EXPECT_EQ(popup.pages[0].mileStoneRewards[0].id, "ss_001");
    // The claim is waited for separately, because the finished mark can be set before the back end
    // has received it.
    ASSERT_TRUE(Until([&] { return Claims("e7") == 1; }));
    Save();
    ExpectReloadGivesSameState();
}

TEST_F(Events, AnEventTheBackEndDoesNotListAsFinishedStaysRunning) {
    BootWithBoard();
    ASSERT_TRUE(LogIn());
    // The answer holds a finished event under another id, so a non-empty answer alone must not
    // complete e7.
    features.SetFinishedEvents(
        nlohmann::json::array({FakeFeatureServices::FinishedEvent("other", 1, "ss_001,20", "")}));
    DataWrapperEvent::StartEvent(Saved("e7", "level7", 120));
    LoadIsland();
    board->Initialize();
    ASSERT_TRUE(Until([&] { return !backend.RequestsTo(FINISHES_PATH).empty(); }));
    Frames(10);
    ASSERT_NE(DataWrapperEvent::GetEventState("level7"), nullptr);
    EXPECT_FALSE(DataWrapperEvent::IsEventCompleted("level7"));
    EXPECT_EQ(Claims("e7"), 0u);
}

TEST_F(Events, TwoEventsEndingTogetherAreBothPaidAndFinishedAtOnceAndARestartPaysNothingAgain) {
    auto popup = std::make_unique<RecordingRewardPopup>();
    BootWithBoard();
    ASSERT_TRUE(LogIn());
    features.SetFinishedEvents(
        nlohmann::json::array({FakeFeatureServices::FinishedEvent("e7", 1, "ss_001,30", MILESTONES),
                               FakeFeatureServices::FinishedEvent("e8", 5, "ss_001,7", MILESTONES)}));
    DataWrapperEvent::StartEvent(Saved("e7", "level7", 0));
    // A score of 150 reaches the milestone at 100 but not the one at 300. The first event, at 0,
    // reaches neither and gets only its rank reward.
    DataWrapperEvent::StartEvent(Saved("e8", "level8", 150));
    const int gems = DataWrapperItem::Gem();
    const int coins = DataWrapperItem::Coin();
    LoadIsland();
    board->Initialize();
    ASSERT_TRUE(Until([&] { return DataWrapperEvent::GetActiveEvents().empty(); }));
    EXPECT_TRUE(DataWrapperEvent::IsEventCompleted("level7"));
    EXPECT_TRUE(DataWrapperEvent::IsEventCompleted("level8"));
    // Gems come from the two rank rewards, 30 and 7.
    EXPECT_EQ(DataWrapperItem::Gem(), gems + 30 + 7);
    EXPECT_EQ(DataWrapperItem::Coin(), coins + 50) << "milestone 0 of the second event";
    EXPECT_EQ(popup->pages.size(), 2u) << "the popup holds the second page behind the first";
    EXPECT_EQ(popup->hides, 1) << "taken and hidden once, at the first completion";
    EXPECT_EQ(popup->closers.size(), 2u);
    // The board keeps hold of the panel until the popup's final close, then lets go of it.
    ASSERT_NE(board->rewardPanel(), nullptr);
    popup->CloseFinally();
    EXPECT_EQ(board->rewardPanel(), nullptr);

    // The player leaves before closing: what the save holds is the paid state, and a new start pays nothing.
    Save();
    ExpectReloadGivesSameState();
    // Takes the request count before the new start, so any further request would show as a
    // difference.
    const std::size_t asked = backend.RequestsTo(FINISHES_PATH).size();
    board->Initialize();
    Frames(60);
    EXPECT_EQ(backend.RequestsTo(FINISHES_PATH).size(), asked) << "no running event is left to complete";
    EXPECT_EQ(DataWrapperItem::Gem(), gems + 37);
    ASSERT_TRUE(Until([&] { return Claims("e7") == 1 && Claims("e8") == 1; }));
}

TEST_F(Events, TwoCompletionsOfOneEventPayItOnce) {
    RecordingRewardPopup popup;
    BootWithBoard();
    ASSERT_TRUE(LogIn());
    features.SetFinishedEvents(
        nlohmann::json::array({FakeFeatureServices::FinishedEvent("e7", 1, "ss_001,30", "")}));
    DataWrapperEvent::StartEvent(Saved("e7", "level7", 0));
    const int gems = DataWrapperItem::Gem();
    LoadIsland();
    board->CompleteEvent("level7"); // the icon's countdown ...
    board->CompleteEvent("level7"); // ... and the start's own task
    // Both calls send their own request, so paying once depends on the second answer finding the
    // event already finished, not on a held-back request.
    ASSERT_TRUE(Until([&] { return backend.RequestsTo(FINISHES_PATH).size() == 2; }));
    ASSERT_TRUE(Until([&] { return Claims("e7") >= 1; }));
    // Waiting for at least one claim and then running more frames would let a second claim arrive
    // before the exact count is checked.
    Frames(10);
    EXPECT_EQ(DataWrapperItem::Gem(), gems + 30);
    EXPECT_EQ(popup.pages.size(), 1u);
    EXPECT_EQ(Claims("e7"), 1u);
}

TEST_F(Events, ASecondStartLeavesNoInstanceOfTheOldRecordCounting) {
    BootWithBoard();
    ASSERT_TRUE(LogIn());
    Run("e7", "level7", "x|m_01,5");
    StartByLevel(7, "level7");
    // Taken while one instance runs, so this count includes that instance's own subscription.
    const std::size_t consumers = bus->SubscriberCount(ZelMessageType::OnConsumeItem);
    const std::size_t levelUps = bus->SubscriberCount(ZelMessageType::OnLevelUp);
    board->Initialize();
    EXPECT_EQ(bus->SubscriberCount(ZelMessageType::OnLevelUp), levelUps);
    // The old instance must unsubscribe during Initialize itself, before the new answer arrives.
    // The level-up count stays equal, so the board does not subscribe twice.
    EXPECT_EQ(bus->SubscriberCount(ZelMessageType::OnConsumeItem), consumers - 1);
    // The saved event is fetched again and counts as one instance.
    ASSERT_TRUE(Until([&] { return board->GetLeaderBoardInstance("level7") != nullptr; }));
    EXPECT_EQ(board->listLeaderBoardInstance().size(), 1u);
    EXPECT_EQ(bus->SubscriberCount(ZelMessageType::OnConsumeItem), consumers);
    Consume("m_01", 2);
    // 2 items at 5 points, counted once; an old instance still listening could add its own points
    // to the same state.
    EXPECT_EQ(Score("level7"), 10);
}

} // namespace
