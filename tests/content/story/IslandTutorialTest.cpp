// The tutorial engine on island 1: the queue and its one start a frame, the four step kinds on their
// real-time delays, the end of a run, the save snapshot around it, and island 1's own tutorials.
#include "IslandFixture.h"
#include "core/input/TouchInputHelper.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/progress/DataWrapperTutorialDialog.h"
#include "data/save/PlayerPrefController.h"
#include "data/save/SaveFile.h"
#include "engine/scene/StateMachine.h"
#include "engine/serial/JsonRecord.h"
#include "engine/services/CloudAnalytics.h"
#include "progression/DialogController.h"
#include "progression/TutorialController.h"
#include "progression/tutorial/ClickTutorialElement.h"
#include "progression/tutorial/DelayEventTutorialElement.h"
#include "progression/tutorial/DelayTutorialElement.h"
#include "progression/tutorial/EventTutorialElement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace game;
using engine::GameObject;

namespace {

// Tests here play tutorials through the real controller on a running island and check what the
// player, the save and the analytics see. TutorialHeard notes the tutorial messages, while the
// fixture brings the island up, adds tutorials made of steps and reads back logs and saves. A test
// asks for a tutorial with Show, runs frames, taps steps through OnClickChangeState and compares
// the state. Show only queues and a tap waits for the next frame, so frames have to run between an
// action and the check of its effect.
class TutorialHeard : public IMessageHandle {
public:
    void Handle(const Message& message) override {
        // Openings are just counted, but completions keep their ids in order of arrival, so a test
        // can tell which tutorial ended, in what order, and whether one ended twice.
        if (message.type == ZelMessageType::OnOpenTutorial) ++opened;
        if (message.type == ZelMessageType::OnCompleteTutorial)
            completed.push_back(message.Payload<ZelMessageType::OnCompleteTutorial>().id);
    }
    int opened = 0;
    std::vector<std::string> completed;
};

class IslandTutorialTest : public testsupport::IslandFixture {
protected:
    // The bus was given the address of heard, which dies with the fixture. This body runs before
    // the members are destroyed, so the subscriptions go while the address is still valid. The
    // null check covers an end of test at which no bus can be found.
    ~IslandTutorialTest() override {
        if (auto* bus = ManagerContainer::FindManager<MessageManager>()) {
            bus->RemoveSubscriber(ZelMessageType::OnOpenTutorial, &heard);
            bus->RemoveSubscriber(ZelMessageType::OnCompleteTutorial, &heard);
        }
    }
    // On island 1 with the curtain gone and the tutorial messages heard.
    void Ready() {
        RunToIsland();
        engine.RunSeconds(3);
        auto* bus = ManagerContainer::FindManager<MessageManager>();
        // Subscribing after the island has settled keeps messages from its start out of the
        // counts, so the tests can expect exact numbers such as one opening after the first frame.
        bus->AddSubscriber(ZelMessageType::OnOpenTutorial, &heard);
        bus->AddSubscriber(ZelMessageType::OnCompleteTutorial, &heard);
        // StepLogs reads this same event list. Emptying it here means that the logs a test sees
        // begin with its own tutorial.
        engine::CloudAnalytics::Current().Clear();
    }
    static TutorialController& Tutorials() { return *TutorialController::Instance(); }
    static DataController& Data() { return *ManagerContainer::FindManager<DataController>(); }

    // A tutorial of the test's own, listed with the island's: `steps` adds its steps to the holder.
    GameObject* AddTutorial(const std::string& id, const std::function<void(GameObject*)>& steps) {
        // The holder goes under the controller's state machine object and is switched off before
        // its steps are added, so no step is active in the hierarchy until the controller starts
        // the tutorial.
        GameObject* holder = GameObject::Create(id, Tutorials().stateMachine->gameObject());
        holder->SetActive(false);
        holder->AddComponent<engine::StateMachine>();
        steps(holder);
        // The id is the name of the holder as well as the key that Show takes. The entry is added
        // last, when the holder already has its state machine and steps.
        Tutorials().tutorials.push_back({id, holder});
        return holder;
    }
    // Adds one more child to the holder. The order of creation is the order of the steps: the
    // first one made is index 0 of the holder's state machine.
    static ClickTutorialElement* ClickStep(GameObject* holder, float delay = 0, bool withContent = false) {
        auto* step = GameObject::Create("Step", holder)->AddComponent<ClickTutorialElement>();
        step->delay = delay;
        // The content is a child of the step, so it is seen only while the step is active too.
        // Without this flag the step's content field stays as it was created.
        if (withContent) step->content = GameObject::Create("Content", step->gameObject());
        return step;
    }
    // The pointers are in step order, so element 0 is tapped first. They don't own the steps,
    // which belong to the game objects under the holder.
    static std::vector<ClickTutorialElement*> ClickSteps(GameObject* holder, int count) {
        std::vector<ClickTutorialElement*> steps;
        for (int i = 0; i < count; ++i)
            steps.push_back(ClickStep(holder));
        return steps;
    }
    // Gives the logged steps in order. The text is the tutorial id with the step number counted
    // from one, so finishing index 0 of "t_click" reads "t_click_1".
    static std::vector<std::string> StepLogs() {
        std::vector<std::string> logs;
        for (const auto& event : engine::CloudAnalytics::Current().EventsNamed("fire_tutorial"))
            logs.push_back(event.Text("source"));
        return logs;
    }
    static bool Blocked() { return TouchInputHelper::Instance()->HasTouchBlocker(); }
    // Reads the save back from disk rather than from memory. Pending writes are waited for first,
    // or the file might still be the one before the last save. A file that is absent, can't be
    // decoded or can't be parsed gives nullopt, so callers assert the result before using it.
    static std::optional<GameData> SavedRecord() {
        Data().WaitForPendingWrites();
        auto bytes = engine::DataFolder::ReadAll("data.dat");
        auto json = bytes ? SaveFile::Decode(*bytes) : std::nullopt;
        return json ? engine::JsonRecord::FromJson<GameData>(*json) : std::nullopt;
    }
    static bool Played(const GameData& record, const std::string& id) {
        return std::find(record.tutorials.begin(), record.tutorials.end(), id) != record.tutorials.end();
    }
    // An item that isn't in the inventory counts as 0, the same as an entry with count 0. With two
    // entries of one id the first would decide.
    static int Count(const GameData& record, const std::string& id) {
        for (const CountObject& item : record.inventory)
            if (item.id == id) return item.count;
        return 0;
    }
    static void Send(const Message& message) {
        ManagerContainer::FindManager<MessageManager>()->SendMessage(message);
    }

    TutorialHeard heard;
};

TEST_F(IslandTutorialTest, RequestsRunOnceEachAndOneAfterTheOther) {
    Ready();
    std::vector<ClickTutorialElement*> first, second;
    AddTutorial("t_first", [&](GameObject* h) { first = ClickSteps(h, 1); });
    AddTutorial("t_second", [&](GameObject* h) { second = ClickSteps(h, 1); });
    Tutorials().Show("t_first");
    // The repeat is made before a frame has run, so "t_first" isn't played yet and the request is
    // accepted. It is dropped later, when its turn comes and the tutorial has been played.
    Tutorials().Show("t_first");
    Tutorials().Show("t_second");
    EXPECT_TRUE(Tutorials().ActiveTutorial().empty()) << "Show never starts one itself";

    std::vector<std::string> running;
    // Notes the active id after each single frame, so the idle frames between two tutorials are
    // checked as strictly as the running ones.
    auto frame = [&] {
        Frames(1);
        running.push_back(Tutorials().ActiveTutorial());
    };
    frame();
    ASSERT_EQ(Tutorials().ActiveTutorial(), "t_first");
    EXPECT_EQ(heard.opened, 1);
    EXPECT_TRUE(Blocked());
    frame();
    EXPECT_EQ(Tutorials().ActiveTutorial(), "t_first") << "the second request waits for the end";
    // Two frames have been noted so far. After the tap, frame 3 ends "t_first", frame 4 drops the
    // repeated request, frame 5 starts "t_second" and frame 6 still shows it, which gives the six
    // entries compared below.
    first[0]->OnClickChangeState();
    for (int i = 0; i < 4; ++i)
        frame();
    EXPECT_EQ(running, (std::vector<std::string>{"t_first", "t_first", "", "", "t_second", "t_second"}))
        << "the repeated request is dropped on its own frame, the second starts on the next";
    second[0]->OnClickChangeState();
    Frames(3);
    EXPECT_EQ(heard.completed, (std::vector<std::string>{"t_first", "t_second"}));
    EXPECT_EQ(heard.opened, 2);
    EXPECT_FALSE(Blocked());

    // Played, empty or skipped: nothing is queued.
    Tutorials().Show("t_first");
    Tutorials().Show("");
    PlayerPrefController::SetSkipTutorial(true);
    Tutorials().Show("t_third");
    // The switch is set back at once, so that it covers the one request for "t_third".
    PlayerPrefController::SetSkipTutorial(false);
    // No frame has run since the three requests, so an empty queue means that Show itself refused
    // them, not that a frame took them out.
    EXPECT_TRUE(Tutorials().queueTut.empty());
}

TEST_F(IslandTutorialTest, AClickStepShowsItsContentAfterItsDelayAndATapAdvancesOnTheNextFrame) {
    Ready();
    ClickTutorialElement* step = nullptr;
    GameObject* holder = AddTutorial("t_click", [&](GameObject* h) {
        // A second step is needed here. With a single one the first tap would end the tutorial,
        // and a wrong second advance could not be told from the right first one.
        step = ClickStep(h, 2, true);
        ClickStep(h);
    });
    Tutorials().Show("t_click");
    Frames(1);
    GameObject* content = step->content.Get();
    EXPECT_FALSE(content->activeSelf());
    // The delay is 2 s: after 1.9 s the content must still be hidden, and the next 0.15 s bring
    // the total to 2.05 s, just past it.
    engine.RunSeconds(1.9);
    EXPECT_FALSE(content->activeSelf());
    engine.RunSeconds(0.15);
    EXPECT_TRUE(content->activeSelf()) << "2 s after the step began";

    auto* machine = holder->GetComponent<engine::StateMachine>();
    step->OnClickChangeState();
    step->OnClickChangeState(); // a second tap before the completion
    EXPECT_EQ(machine->CurrentIndex(), 0) << "the tap takes effect on the next frame";
    EXPECT_TRUE(StepLogs().empty());
    Frames(1);
    EXPECT_EQ(machine->CurrentIndex(), 1);
    EXPECT_EQ(StepLogs(), (std::vector<std::string>{"t_click_1"})) << "the second tap was ignored";
    // Two more frames give a second tap that had been kept by mistake time to act. It would leave
    // index 1, the last step, and so complete the tutorial.
    Frames(2);
    EXPECT_EQ(machine->CurrentIndex(), 1) << "and advanced nothing";
    EXPECT_TRUE(heard.completed.empty());
}

TEST_F(IslandTutorialTest, TheLastClickStepRecordsSavesAnnouncesAndLeavesNoStepActive) {
    Ready();
    std::vector<ClickTutorialElement*> steps;
    GameObject* holder = AddTutorial("t_four", [&](GameObject* h) { steps = ClickSteps(h, 4); });
    Tutorials().Show("t_four");
    Frames(1);
    // Taps the first three of four steps with a frame after each, since a tap advances the machine
    // on the following frame. The tutorial must not count as played while the last step is still
    // open.
    for (int i = 0; i < 3; ++i) {
        steps[static_cast<std::size_t>(i)]->OnClickChangeState();
        Frames(1);
    }
    EXPECT_FALSE(DataWrapperTutorialDialog::HasTutorialPlayed("t_four"));
    // Cleared so that the flag found set after the last tap comes from the end of the tutorial and
    // not from an earlier request to save.
    Data().shouldSave = false;
    steps[3]->OnClickChangeState();
    Frames(1);
    EXPECT_TRUE(DataWrapperTutorialDialog::HasTutorialPlayed("t_four"));
    EXPECT_TRUE(Data().shouldSave && Data().shouldSaveMap) << "the save is marked with the island";
    EXPECT_EQ(heard.completed, (std::vector<std::string>{"t_four"}));
    EXPECT_EQ(StepLogs(), (std::vector<std::string>{"t_four_1", "t_four_2", "t_four_3", "t_four_4"}));
    // Two machines are involved: the holder's own, which steps through its children and ends
    // without a current state, and the controller's, which goes back to index 0 when no tutorial
    // runs.
    EXPECT_EQ(holder->GetComponent<engine::StateMachine>()->currentState(), nullptr);
    for (const auto& child : holder->children())
        EXPECT_FALSE(child->activeSelf()) << "no step is left active";
    EXPECT_FALSE(holder->activeSelf());
    EXPECT_EQ(Tutorials().stateMachine->CurrentIndex(), 0) << "back at rest";
    EXPECT_TRUE(Tutorials().ActiveTutorial().empty());
    EXPECT_FALSE(Blocked());
}

// Checks the matching rule by itself first, then the two step kinds that listen for messages. An
// empty parameter takes a message whatever its data, and a message without data passes whatever
// the parameter. Only data that names another id is refused: "b_02" against "b_07".
TEST_F(IslandTutorialTest, EventStepsTakeOnlyMessagesOfTheirParameter) {
    // The rule, message by message.
    struct Case {
        const char* parameter;
        Message message;
        bool matches;
    } const cases[] = {
        {"", Message::Of<ZelMessageType::OnBuildHouse>({"b_02", 1, nullptr}), true},
        {"b_07", Message::Of<ZelMessageType::OnBuildHouse>({"b_02", 1, nullptr}), false},
        {"b_07", Message::Of<ZelMessageType::OnBuildHouse>({"b_07", 1, nullptr}), true},
        {"b_07", Message::Of<ZelMessageType::OnBuildHouse>(), true},
        {"b_07", Message::Of<ZelMessageType::OnLevelUp>(), true},
    };
    // The loop goes by reference because the failure text works out the row from the element's
    // address; a copy would give a meaningless number.
    for (const Case& c : cases)
        EXPECT_EQ(MatchesEventParameter(c.message, c.parameter), c.matches)
            << "parameter \"" << c.parameter << "\", row " << (&c - cases);

    Ready();
    // A delayed-event step as the only step of two runs: one finished by "b_07", one by a message
    // without data.
    for (const bool withData : {true, false}) {
        SCOPED_TRACE(withData);
        // Each run has its own id, because a tutorial that has been played is not queued again.
        const std::string id = withData ? "t_build" : "t_build_bare";
        AddTutorial(id, [](GameObject* h) {
            auto* step = GameObject::Create("Step", h)->AddComponent<DelayEventTutorialElement>();
            step->listenerType = ZelMessageType::OnBuildHouse;
            step->eventParameter = "b_07";
            step->delay = 1;
        });
        Tutorials().Show(id);
        Frames(1);
        // This has the right message type but names "b_02", so the step goes on waiting. Two
        // frames pass to show that nothing was merely late.
        Send(Message::Of<ZelMessageType::OnBuildHouse>({"b_02", 1, nullptr}));
        Frames(2);
        EXPECT_FALSE(DataWrapperTutorialDialog::HasTutorialPlayed(id)) << "another building";
        // The matching message does two things at different times: the tutorial is recorded on the
        // next frame, while it stays active until the step's delay of 1 s is over.
        Send(withData ? Message::Of<ZelMessageType::OnBuildHouse>({"b_07", 1, nullptr})
                      : Message::Of<ZelMessageType::OnBuildHouse>());
        Frames(1);
        EXPECT_TRUE(DataWrapperTutorialDialog::HasTutorialPlayed(id)) << "recorded on the next frame";
        EXPECT_EQ(Tutorials().ActiveTutorial(), id) << "the end comes after the delay";
        // Sent during the delay. If the step still listened, the tutorial could end a second time,
        // and the count of two completions after the loop would be wrong.
        Send(Message::Of<ZelMessageType::OnBuildHouse>({"b_07", 1, nullptr})); // no longer heard
        engine.RunSeconds(1.05);
        EXPECT_TRUE(Tutorials().ActiveTutorial().empty());
        EXPECT_EQ(heard.completed.back(), id);
    }
    EXPECT_EQ(heard.completed.size(), 2u) << "each run ended once";

    // An event step shows its content again after each matching message and ends only by its button.
    EventTutorialElement* shown = nullptr;
    AddTutorial("t_event", [&](GameObject* h) {
        shown = GameObject::Create("Step", h)->AddComponent<EventTutorialElement>();
        // No eventParameter is set on this step, so the message for "r_101" is taken without
        // naming that id here.
        shown->listenerType = ZelMessageType::OnMiningResource;
        shown->delay = 0.5f;
        shown->content = GameObject::Create("Content", shown->gameObject());
    });
    Tutorials().Show("t_event");
    Frames(1);
    // The content is still hidden right after the message and is shown once 0.55 s have passed,
    // beyond the delay of 0.5 s. The tutorial remains active then, which sets this step apart from
    // the delayed-event step above.
    Send(Message::Of<ZelMessageType::OnMiningResource>({"r_101", std::nullopt}));
    EXPECT_FALSE(shown->content->activeSelf());
    engine.RunSeconds(0.55);
    EXPECT_TRUE(shown->content->activeSelf());
    EXPECT_EQ(Tutorials().ActiveTutorial(), "t_event");
    shown->OnClickChangeState();
    Frames(2);
    EXPECT_EQ(heard.completed.back(), "t_event");
}

// For a step that only waits, recording and ending are two separate moments. It starts on the
// first frame, is recorded and logged on the second, and keeps touches blocked for its 3 s.
TEST_F(IslandTutorialTest, ADelayedLastStepRecordsOnTheNextFrameAndEndsTheBlockAfterItsDelay) {
    Ready();
    AddTutorial("t_wait", [](GameObject* h) {
        GameObject::Create("Step", h)->AddComponent<DelayTutorialElement>()->delay = 3;
    });
    Tutorials().Show("t_wait");
    Frames(1);
    ASSERT_EQ(Tutorials().ActiveTutorial(), "t_wait");
    EXPECT_FALSE(DataWrapperTutorialDialog::HasTutorialPlayed("t_wait"));
    Frames(1);
    EXPECT_TRUE(DataWrapperTutorialDialog::HasTutorialPlayed("t_wait")) << "the frame after it began";
    EXPECT_EQ(StepLogs(), (std::vector<std::string>{"t_wait_1"}));
    // The 2.9 s are just short of the delay, so the block must still be there and no completion
    // announced. Another 0.15 s make 3.05 s, when both change together.
    engine.RunSeconds(2.9);
    EXPECT_TRUE(Blocked());
    EXPECT_TRUE(heard.completed.empty());
    engine.RunSeconds(0.15);
    EXPECT_FALSE(Blocked());
    EXPECT_EQ(heard.completed, (std::vector<std::string>{"t_wait"}));
    EXPECT_TRUE(Tutorials().ActiveTutorial().empty());
}

TEST_F(IslandTutorialTest, TheSnapshotHoldsTheSavesBackUntilTenSecondsAfterTheLastEnd) {
    Ready();
    // Puts a normal save on disk before a tutorial begins, so that the later checks compare with a
    // file that already exists.
    Data().SaveData(true);
    engine.RunSeconds(6); // written once, live
    std::vector<ClickTutorialElement*> first, second;
    AddTutorial("t_snap", [&](GameObject* h) { first = ClickSteps(h, 2); });
    AddTutorial("t_snap2", [&](GameObject* h) { second = ClickSteps(h, 1); });
    const int before = DataWrapperItem::GetItem("m_01");
    Tutorials().Show("t_snap");
    Frames(1);
    // A filled gameDataBackUp is the sign that a snapshot is held; an empty one means that saves
    // are written from the live data.
    EXPECT_FALSE(Data().gameDataBackUp.empty());

    // During the run an unforced save writes nothing; a forced one writes the snapshot.
    DataWrapperItem::AddItem("m_01", 5);
    // The live count is now before + 5 and a save is wanted. CheckSaveData(false) reports that it
    // wrote nothing, while CheckSaveData(true) writes, but the file still shows the count from
    // before the tutorial.
    Data().SaveData(true);
    EXPECT_FALSE(Data().CheckSaveData(false));
    EXPECT_TRUE(Data().CheckSaveData(true));
    const auto written = SavedRecord();
    ASSERT_TRUE(written);
    EXPECT_FALSE(Played(*written, "t_snap"));
    EXPECT_EQ(Count(*written, "m_01"), before);

    // The end: the snapshot is taken again with the tutorial in it and kept 10 s.
    first[0]->OnClickChangeState();
    Frames(1);
    first[1]->OnClickChangeState();
    Frames(1);
    ASSERT_TRUE(Tutorials().ActiveTutorial().empty());
    EXPECT_FALSE(Data().gameDataBackUp.empty());
    // The snapshot is text, so the id can be searched for. It was missing from the one taken at
    // the start, because the tutorial had not been played then.
    EXPECT_NE(Data().gameDataBackUp.find("t_snap"), std::string::npos);

    // A second tutorial 6 s later: its start stops the first end's drop.
    engine.RunSeconds(6);
    Tutorials().Show("t_snap2");
    Frames(1);
    ASSERT_EQ(Tutorials().ActiveTutorial(), "t_snap2");
    // Counted from the first end, the second run starts at 6 s and this reaches 11 s. The drop due
    // at 10 s would have emptied the snapshot by now had the new start not stopped it.
    engine.RunSeconds(5);
    EXPECT_FALSE(Data().gameDataBackUp.empty()) << "the new run keeps its snapshot";
    second[0]->OnClickChangeState();
    Frames(1);
    // The 10 s are counted anew from the second end: at 9.9 s the snapshot is still held, and at
    // 10.1 s both the game part and the map part are gone.
    engine.RunSeconds(9.9);
    EXPECT_FALSE(Data().gameDataBackUp.empty());
    engine.RunSeconds(0.2);
    EXPECT_TRUE(Data().gameDataBackUp.empty()) << "10 s after the last end";
    EXPECT_TRUE(Data().mapDataBackUp.empty());
}

TEST_F(IslandTutorialTest, SkippingAbandonsTheRunAndTheHolderStartsAgainAtItsFirstStep) {
    Ready();
    std::vector<ClickTutorialElement*> steps;
    GameObject* holder = AddTutorial("t_skip", [&](GameObject* h) { steps = ClickSteps(h, 3); });
    Tutorials().Show("t_skip");
    Frames(1);
    // Moves on to index 1 before skipping, so that index 0 after the restart proves a reset and
    // not a run that never left its first step.
    steps[0]->OnClickChangeState();
    Frames(1);
    ASSERT_EQ(holder->GetComponent<engine::StateMachine>()->CurrentIndex(), 1);
    // Skipping takes effect at once, without a frame. The tutorial isn't recorded as played, which
    // is why the same id can be queued again below.
    Tutorials().SkipTutorial();
    EXPECT_TRUE(Tutorials().ActiveTutorial().empty());
    EXPECT_FALSE(Blocked());
    EXPECT_FALSE(holder->activeSelf());
    EXPECT_FALSE(DataWrapperTutorialDialog::HasTutorialPlayed("t_skip"));

    Tutorials().Show("t_skip");
    Frames(1);
    EXPECT_EQ(holder->GetComponent<engine::StateMachine>()->CurrentIndex(), 0) << "from its first step";
    EXPECT_FALSE(steps[1]->gameObject()->activeSelf());
}

TEST_F(IslandTutorialTest, UnderSkipTutorialEveryHolderCountsAsPlayedFromTheStart) {
    // Cleared before the island starts, so that the ids found played below come from the skip
    // switch and not from the fixture's list.
    tutorialsPlayed.clear();
    PlayerPrefController::SetSkipTutorial(true);
    RunToIsland();
    // Switched off before the checks, so the answers must come from what was recorded at the start
    // and not from the switch still being on.
    PlayerPrefController::SetSkipTutorial(false);
    EXPECT_TRUE(DataWrapperTutorialDialog::HasTutorialPlayed("tt1_1"));
    EXPECT_TRUE(DataWrapperTutorialDialog::HasTutorialPlayed("tt1_1_2"));
}

// Island 1's second tutorial played by its buttons: from its end on, a pause writes a save that the next
// start keeps (one with "tt1_1_2" in it) and that holds what was gained before and after it, even while the
// snapshot is still held.
TEST_F(IslandTutorialTest, APauseSoonAfterTheKeepingTutorialLeavesASaveTheNextStartKeeps) {
    tutorialsPlayed.clear(); // the first quest asks for it as the island shows
    Ready();
    DataWrapperItem::AddItem("m_01", 4);
    Data().SaveData(true);
    Tutorials().Show("tt1_1_2");
    Frames(1);
    ASSERT_EQ(Tutorials().ActiveTutorial(), "tt1_1_2");
    for (int step = 1; step <= 2; ++step) {
        engine.RunSeconds(1);
        const auto holder = std::find_if(Tutorials().tutorials.begin(), Tutorials().tutorials.end(),
                                         [](const TutorialHolder& h) { return h.id == "tt1_1_2"; });
        ASSERT_NE(holder, Tutorials().tutorials.end());
        // Steps are counted from 1 and children from 0, so step 1 is child 0. The step must be
        // active in the hierarchy before it is tapped, as a player could not press a hidden
        // button.
        auto* element = holder->holderObject->GetChild(static_cast<std::size_t>(step - 1))
                            ->GetComponent<ClickTutorialElement>();
        ASSERT_TRUE(element->gameObject()->activeInHierarchy()) << "step " << step;
        element->OnClickChangeState();
        Frames(1);
    }
    ASSERT_TRUE(DataWrapperTutorialDialog::HasTutorialPlayed("tt1_1_2"));
    // These 2 come after the snapshot taken at the end of the tutorial, so that snapshot alone
    // doesn't contain them. The 4 added earlier came before the tutorial began.
    DataWrapperItem::AddItem("m_01", 2); // the first harvest after it
    Data().SaveData(true);
    engine.RunSeconds(5);
    EXPECT_FALSE(Data().gameDataBackUp.empty()) << "still within the 10 s";
    // Pausing is what makes the game write here, although the snapshot is still held 5 s after the
    // end. The saved count must equal the live one, with both the 4 and the 2 in it.
    engine.SetPaused(true);
    engine.SetPaused(false);
    const auto saved = SavedRecord();
    ASSERT_TRUE(saved);
    EXPECT_TRUE(Played(*saved, DataController::KEEP_SAVE_TUTORIAL));
    EXPECT_EQ(Count(*saved, "m_01"), DataWrapperItem::GetItem("m_01")) << "nothing gained is undone";
}

} // namespace
