// Dialog and tutorial requests on island 1: the wait behind the curtain, dialogs with nothing to show, the
// claim of a forced dialog, skipping, and which tutorial requests are queued.
#include "IslandFixture.h"
#include "core/input/TouchInputHelper.h"
#include "core/scenes/CloudOpenScene.h"
#include "core/text/GameUtils.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/progress/DataWrapperTutorialDialog.h"
#include "data/save/PlayerPrefController.h"
#include "engine/scene/StateMachine.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Button.h"
#include "progression/DialogController.h"
#include "progression/TutorialController.h"
#include "progression/tutorial/ClickTutorialElement.h"
#include "ui/framework/Seam.h"
#include "ui/framework/UIHolder.h"
#include "ui/framework/seams/ILevelupPopup.h"
#include "world/progress/IDialogRequests.h"
#include "world/progress/ITutorialRequests.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// Drives the island's dialog and tutorial controllers frame by frame and checks when a request
// waits, is dropped, opens the popup or completes. Completion is watched from two sides: the
// callback handed to Show, and the OnCompleteDialog broadcasts counted by DialogHeard, which hears
// nothing until a test calls Listen. Each test first runs to the island, then either acts while
// the curtain is up or lets three seconds pass to get beyond it. The fixture taps dialog and
// tutorial buttons by invoking their events, and LevelupStandIn plays the level-up popup through
// its seam.
class DialogHeard : public IMessageHandle {
public:
    void Handle(const Message& message) override {
        if (message.type == ZelMessageType::OnCompleteDialog) ++count;
    }
    int count = 0;
};

class IslandDialogControllerTest : public testsupport::IslandFixture {
protected:
    // The first dialog hands over to "tt1_1", which is still to play; the first quest's own tutorial is not.
    IslandDialogControllerTest() { tutorialsPlayed = {"tt1_1_2"}; }
    // The bus holds the address of a member of this fixture, so the subscription has to end before
    // that member is destroyed. This runs for tests that never called Listen too, and allows for a
    // bus that is already gone.
    ~IslandDialogControllerTest() override {
        if (auto* bus = ManagerContainer::FindManager<MessageManager>())
            bus->RemoveSubscriber(ZelMessageType::OnCompleteDialog, &heard);
    }
    // Call it after RunToIsland: the message manager is used without a null check, and completions
    // sent during the start stay out of the count.
    void Listen() {
        ManagerContainer::FindManager<MessageManager>()->AddSubscriber(ZelMessageType::OnCompleteDialog,
                                                                       &heard);
    }
    DialogHeard heard;

    // Dereferences the instance unchecked, so this and the helpers built on it need a running
    // island.
    static DialogController& Dialogs() { return *DialogController::Instance(); }
    static bool PopupShown() { return Dialogs().Popup() != nullptr && Dialogs().Popup()->activeSelf(); }
    static bool Blocked() { return TouchInputHelper::Instance()->HasTouchBlocker(); }
    static std::string Line() { return Dialogs().textDialog->text; }
    // A tap on the dialog box: its effect comes on the next frame.
    void TapBox() {
        // Invoking the event skips touch input altogether, so the tap arrives even while a touch
        // blocker is set or the box is on its way out.
        Dialogs().Popup()->GetComponent<engine::Button>()->onClick.Invoke();
        Frames(1);
    }
    // The "OK" of the running tutorial's current step once its content shows, with the frame its completion
    // takes.
    void TapTutorialNext() {
        // A failed ASSERT in here leaves just this helper; the calling test carries on with its
        // next statement.
        engine.RunSeconds(0.6);
        engine::GameObject* holder = nullptr;
        for (const TutorialHolder& entry : TutorialController::Instance()->tutorials)
            if (entry.id == TutorialController::Instance()->ActiveTutorial())
                holder = entry.holderObject.Get();
        ASSERT_NE(holder, nullptr) << "no tutorial runs";
        engine::GameObject* step = holder->GetComponent<engine::StateMachine>()->currentState();
        ASSERT_NE(step, nullptr);
        // Exactly one button may answer. With two of that name the step would be tapped twice, and
        // the count makes that visible.
        int tapped = 0;
        for (auto* button : step->GetComponentsInChildren<engine::Button>())
            if (button->gameObject()->name() == "TutorialNext") ++tapped, button->onClick.Invoke();
        ASSERT_EQ(tapped, 1) << "the step shows its button";
        Frames(1);
    }
};

// The level-up popup as the dialogs see it, open or closed by the test.
class LevelupStandIn : public ILevelupPopup {
public:
    bool IsShown() const override { return shown; }
    // Holds a single action: a later call replaces the earlier one, so at most one runs on
    // closing.
    void SetOnClose(std::function<void()> action) override { onClose = std::move(action); }
    // The popup counts as closed before the action runs, so a dialog opened from inside it no
    // longer finds the popup in its way. The action is moved to a local first, so that it may call
    // SetOnClose again without overwriting the function being executed.
    void Close() {
        shown = false;
        if (auto action = std::move(onClose)) action();
    }
    bool shown = true;
    std::function<void()> onClose;

    static inline LevelupStandIn* live = nullptr;
    static ILevelupPopup* Lookup() { return live; }
};

TEST_F(IslandDialogControllerTest, ADialogWithNothingToShowCompletesOnceTheCurtainIsGone) {
    RunToIsland();
    Listen();
    DialogController& dialogs = *DialogController::Instance();
    int done = 0;
    dialogs.Show("d_unwritten", [&] { ++done; });
    EXPECT_EQ(done, 0) << "the curtain is still up";
    engine.RunSeconds(3);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(heard.count, 1);
    EXPECT_TRUE(dialogs.CurrentDialogId().empty());
    EXPECT_FALSE(DataWrapperTutorialDialog::HasDialogPlayed("d_unwritten"))
        << "nothing shown, nothing recorded";

    // A played dialog completes as well, at once now.
    DataWrapperTutorialDialog::CompleteDialog("dl_q1_01");
    // No frame runs between this call and the checks, so the callback and the message both have to
    // come from within Show.
    dialogs.Show("dl_q1_01", [&] { ++done; });
    EXPECT_EQ(done, 2);
    EXPECT_EQ(heard.count, 2);
}

TEST_F(IslandDialogControllerTest, TheControllersAnswerTheWorldWhileTheyLive) {
    RunToIsland();
    DialogController& dialogs = *DialogController::Instance();
    ASSERT_EQ(IDialogRequests::Slot().Get(), static_cast<IDialogRequests*>(&dialogs));
    ASSERT_EQ(ITutorialRequests::Slot().Get(),
              static_cast<ITutorialRequests*>(TutorialController::Instance()));
    EXPECT_FALSE(ITutorialRequests::Slot().Get()->IsTutorialRunning());

    // A claimed dialog from the world: the claim is released before the requester hears of the completion.
    std::string claimAtCompletion = "unset";
    IDialogRequests::Slot().Get()->ShowClaimedDialog("d_unwritten",
                                                     [&] { claimAtCompletion = dialogs.dialogForceShow; });
    // The claim is in place as soon as the request is made, although the dialog still waits for
    // the curtain.
    EXPECT_EQ(dialogs.dialogForceShow, "d_unwritten");
    engine.RunSeconds(3);
    EXPECT_EQ(claimAtCompletion, "");
    EXPECT_FALSE(IDialogRequests::Slot().Get()->IsDialogShowing());

    // Takes the dialog controller down with its parent, so the reference above must not be used
    // from here on. The frame that follows lets the destruction take effect before the slots are
    // read.
    engine::Object::Destroy(dialogs.gameObject()->parent());
    Frames(1);
    EXPECT_EQ(IDialogRequests::Slot().Get(), nullptr);
    EXPECT_EQ(ITutorialRequests::Slot().Get(), nullptr)
        << "both controllers sit under the island's progression object";
}

TEST_F(IslandDialogControllerTest, AForcedDialogDropsTheOthersUntilItsClaimIsCleared) {
    RunToIsland();
    engine.RunSeconds(3);
    Listen();
    DialogController& dialogs = *DialogController::Instance();
    // Set by hand, the claim makes Show turn away other ids. A dropped request gets neither its
    // callback nor a message: of the two requests below one passes, and the message count is 1.
    dialogs.dialogForceShow = "d_forced_unwritten";
    int dropped = 0;
    dialogs.Show("d_unwritten", [&] { ++dropped; });
    int passed = 0;
    dialogs.Show("d_forced_unwritten", [&] { ++passed; });
    // The extra second tells a dropped request from one that is merely late.
    engine.RunSeconds(1);
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(passed, 1);
    EXPECT_EQ(heard.count, 1);

    int claimed = 0;
    // The test has not cleared the claim by this point, yet ForceShow gets through with a
    // different id and completes before returning. Its callback empties the claim, which is why
    // the plain request after it completes and takes dropped from 0 to 1.
    dialogs.ForceShow("ds_nhanvatma", [&] {
        ++claimed;
        dialogs.dialogForceShow.clear();
    });
    EXPECT_EQ(claimed, 1);
    dialogs.Show("d_unwritten", [&] { ++dropped; });
    EXPECT_EQ(dropped, 1) << "the claim was released in the completion";
}

TEST_F(IslandDialogControllerTest, SkippingCompletesTheCurrentRequestOnce) {
    RunToIsland();
    Listen();
    DialogController& dialogs = *DialogController::Instance();
    int done = 0;
    dialogs.Show("d_unwritten", [&] { ++done; }); // waits behind the curtain
    const std::size_t played = DataWrapperTutorialDialog::GetAllDialogs().size();
    // Skipping works on a request that has not opened yet: its callback runs and the message goes
    // out, but the list of played dialogs keeps its size.
    dialogs.OnClickSkip();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(heard.count, 1);
    EXPECT_EQ(DataWrapperTutorialDialog::GetAllDialogs().size(), played) << "no dialog was open";
    // With no request left, a skip still broadcasts. The callback count stays at 1 while the
    // message count reaches 2, so a listener can't take each message for a dialog that ended.
    dialogs.OnClickSkip();
    EXPECT_EQ(done, 1) << "the completion ran once and was dropped";
    EXPECT_EQ(heard.count, 2);
}

TEST_F(IslandDialogControllerTest, TutorialRequestsQueueOnlyWhatMayStillBePlayed) {
    RunToIsland();
    TutorialController& tutorials = *TutorialController::Instance();
    DataWrapperTutorialDialog::CompleteTutorial("tt1_0");
    // Neither an empty id nor a tutorial already played enters the queue.
    tutorials.Show("");
    tutorials.Show("tt1_0");
    EXPECT_TRUE(tutorials.queueTut.empty());
    // No frame runs in this test after the island is reached, so nothing is taken from the queue
    // and its size shows just what Show let in.
    tutorials.Show("tt_energy");
    tutorials.Show("tt_energy");
    ASSERT_EQ(tutorials.queueTut.size(), 2u) << "no duplicate check";
    EXPECT_EQ(tutorials.queueTut.front().id, "tt_energy");
    // "tt1_1" has not been played, so it is the skip setting that turns it away. The two entries
    // already queued stay.
    PlayerPrefController::SetSkipTutorial(true);
    tutorials.Show("tt1_1");
    EXPECT_EQ(tutorials.queueTut.size(), 2u);
    PlayerPrefController::SetSkipTutorial(false);
    EXPECT_TRUE(tutorials.ActiveTutorial().empty());
}

TEST_F(IslandDialogControllerTest, ADialogAskedBehindTheCurtainOpensWithinAQuarterSecondOfItsHiding) {
    RunToIsland();
    ASSERT_TRUE(DialogController::HasDialogTranslation("dl_q1_01"))
        << "the first quest's dialog has its text";
    EXPECT_FALSE(DialogController::HasDialogTranslation("d_unwritten"));
    int done = 0;
    Dialogs().Show("dl_q1_01", [&] { ++done; }); // as the first quest asks on a fresh save
    double hidden = -1, opened = -1;
    // Samples once a frame, for at most 900 frames, and stops when the popup opens. Both times
    // start at -1, meaning not seen yet, and the curtain's time is taken before the popup's, so
    // both may fall on the same frame with a difference of 0.
    for (int frame = 0; frame < 900 && opened < 0; ++frame) {
        Frames(1);
        const CloudOpenScene* curtain = CloudOpenScene::Instance();
        if (hidden < 0 && curtain != nullptr && !curtain->gameObject()->activeInHierarchy())
            hidden = engine.unscaledTime();
        if (PopupShown()) opened = engine.unscaledTime();
        if (hidden < 0) {
            EXPECT_FALSE(PopupShown()) << "never while the curtain is up";
        }
    }
    // Had the popup opened first, the loop would have ended with hidden still at -1, and this
    // check would stop the test.
    ASSERT_GE(hidden, 0);
    ASSERT_GE(opened, hidden);
    // The times are read once a frame, so 0.02 s is allowed on top of the retry interval.
    EXPECT_LE(opened - hidden, DialogController::CURTAIN_RETRY + 0.02);
    EXPECT_EQ(Dialogs().CurrentDialogId(), "dl_q1_01");
    EXPECT_EQ(Line(), GameUtils::GetTranslateText("d1_01_1"));
    EXPECT_TRUE(Blocked());
    EXPECT_FALSE(UIHolder::Instance()->IsUIActive()) << "the popup layer fades out";
    EXPECT_EQ(done, 0);
}

TEST_F(IslandDialogControllerTest, TwoSpeakersTakeTwoSlotsAndTheListenerShrinksAndGreys) {
    RunToIsland();
    engine.RunSeconds(3);
    // Lines by Lara, Karl, Lara, ...: Lara in slot 0 facing right, Karl mirrored in slot 1.
    Dialogs().Show("dl_q1_01");
    ASSERT_TRUE(PopupShown());
    // Holds character indices by slot, in the order the characters first speak: 1 is Lara, 0 is
    // Karl. The same indices select entries of characterInfos.
    EXPECT_EQ(Dialogs().characters(), (std::vector<int>{1, 0}));
    engine::Image* first = Dialogs().imageCharacters[0].Get();
    engine::Image* second = Dialogs().imageCharacters[1].Get();
    EXPECT_FALSE(Dialogs().imageCharacters[2]->gameObject()->activeSelf()) << "the third slot is not used";
    EXPECT_EQ(Dialogs().textNameCharacters[0]->text, "Lara");
    EXPECT_EQ(Dialogs().textNameCharacters[1]->text, "Karl");
    engine.RunSeconds(0.6);
    EXPECT_EQ(first->transform().localScale, (engine::Vector3{1, 1, 1}));
    // The negative x mirrors the second slot, and 0.85 is the listener's size. When Karl speaks
    // his x becomes -1, not 1, so the mirroring outlasts the change of size.
    EXPECT_EQ(second->transform().localScale, (engine::Vector3{-0.85f, 0.85f, 0.85f}));

    // Line 2: Karl speaks.
    TapBox();
    EXPECT_EQ(Line(), GameUtils::GetTranslateText("d1_01_2"));
    engine.RunSeconds(0.6);
    EXPECT_EQ(first->transform().localScale, (engine::Vector3{0.85f, 0.85f, 0.85f}));
    EXPECT_EQ(first->color, engine::Color(0.6f, 0.6f, 0.6f, 1));
    EXPECT_FALSE(Dialogs().bgNameCharacters[0]->activeSelf());
    EXPECT_EQ(second->transform().localScale, (engine::Vector3{-1, 1, 1}));
    EXPECT_EQ(second->color, engine::Color(1, 1, 1, 1));
    EXPECT_TRUE(Dialogs().bgNameCharacters[1]->activeSelf());
    EXPECT_EQ(second->sprite, Dialogs().characterInfos[0].sprites[0])
        << "Karl's sprite for the line's emotion";
    // The speaker is moved to the end of its siblings: with three children it would have index 2.
    EXPECT_EQ(second->gameObject()->GetSiblingIndex(),
              static_cast<int>(second->gameObject()->parent()->childCount()) - 1)
        << "the speaker stands in front";
}

TEST_F(IslandDialogControllerTest, ALockedSpeakerIsSpokenForByOneWhoIsShown) {
    RunToIsland();
    engine.RunSeconds(3);
    // A reference into the live save data, so the change counts at once. It has to come before
    // Show, because the slots are filled when the dialog opens.
    auto& unlocked = ManagerContainer::FindManager<DataController>()->gameData()->unlockCharacter;
    unlocked.erase(std::remove(unlocked.begin(), unlocked.end(), 0), unlocked.end());
    Dialogs().Show("dl_q1_01");
    EXPECT_EQ(Dialogs().characters(), (std::vector<int>{1})) << "Karl is locked";
    TapBox(); // Karl's line
    engine.RunSeconds(0.6);
    engine::Image* only = Dialogs().imageCharacters[0].Get();
    EXPECT_EQ(only->transform().localScale, (engine::Vector3{1, 1, 1})) << "one slot: always at full size";
    EXPECT_EQ(only->sprite, Dialogs().characterInfos[1].sprites[0]) << "Lara speaks for him";

    // With every speaker locked, character 0 is shown.
    Dialogs().OnClickSkip();
    unlocked.clear();
    // Makes "dl_q1_01" unplayed again. A dialog on record as played completes without opening, and
    // there would be no slots to look at.
    DataWrapperTutorialDialog::GetAllDialogs().clear();
    Dialogs().Show("dl_q1_01");
    EXPECT_EQ(Dialogs().characters(), (std::vector<int>{0}));
    EXPECT_EQ(Dialogs().textNameCharacters[0]->text, "Karl");
}

// The first island dialog hands over to "tt1_1" at its line "d1_01_4" and goes on after it.
TEST_F(IslandDialogControllerTest, TheFirstDialogHandsOverToTheFirstTutorialAndGoesOnAfterIt) {
    RunToIsland();
    engine.RunSeconds(3);
    Listen();
    int done = 0;
    // The first two taps lead from "d1_01_1" to "d1_01_3". The third would reach "d1_01_4" but
    // hides the popup and queues the tutorial, which becomes active on the next frame.
    Dialogs().Show("dl_q1_01", [&] { ++done; });
    TapBox();
    TapBox();
    EXPECT_EQ(Line(), GameUtils::GetTranslateText("d1_01_3"));
    TapBox(); // on to "d1_01_4"
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(Dialogs().CurrentDialogId(), "dl_q1_01") << "the dialog stays current";
    Frames(1);
    ASSERT_EQ(TutorialController::Instance()->ActiveTutorial(), "tt1_1");
    engine.RunSeconds(1);
    TapTutorialNext();
    EXPECT_FALSE(PopupShown());
    // "tt1_1" has two steps, so the popup stays hidden after the first tap. The second ends the
    // tutorial, and the dialog is back within the one frame the helper runs.
    TapTutorialNext(); // its last step brings the dialog back
    EXPECT_TRUE(PopupShown());
    EXPECT_TRUE(TutorialController::Instance()->ActiveTutorial().empty());
    EXPECT_TRUE(DataWrapperTutorialDialog::HasTutorialPlayed("tt1_1"));
    EXPECT_EQ(Line(), GameUtils::GetTranslateText("d1_01_4"));
    TapBox();
    EXPECT_EQ(Line(), GameUtils::GetTranslateText("d1_01_5"));
    TapBox(); // past the last line
    // Completion doesn't wait for the popup to go: the callback, the message, the played record
    // and the popup layer are all settled while the box and its touch blocker are still there.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(heard.count, 1);
    EXPECT_TRUE(DataWrapperTutorialDialog::HasDialogPlayed("dl_q1_01"));
    EXPECT_TRUE(UIHolder::Instance()->IsUIActive());
    EXPECT_TRUE(PopupShown()) << "hidden 0.1 s later";
    EXPECT_TRUE(Blocked());
    // Together with the frame run by the last tap this passes the 0.1 s delay, after which the box
    // and the blocker go together.
    engine.RunSeconds(0.12);
    EXPECT_FALSE(PopupShown());
    EXPECT_FALSE(Blocked());
    TapBox();
    EXPECT_EQ(heard.count, 1) << "a late tap on the hiding box completes nothing";
}

TEST_F(IslandDialogControllerTest, WithTutorialsSkippedTheHandOverLineEndsTheDialog) {
    RunToIsland();
    engine.RunSeconds(3);
    PlayerPrefController::SetSkipTutorial(true);
    int done = 0;
    Dialogs().Show("dl_q1_01", [&] { ++done; });
    // The same three taps that otherwise lead to the tutorial. With tutorials skipped the third
    // one completes the dialog, so "d1_01_4" and "d1_01_5" are not shown.
    for (int i = 0; i < 3; ++i)
        TapBox();
    PlayerPrefController::SetSkipTutorial(false);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(Dialogs().CurrentDialogId().empty());
    EXPECT_TRUE(TutorialController::Instance()->queueTut.empty());
}

// The queue's next tutorial starts on the frame the dialog tries again: the dialog waits for it too.
TEST_F(IslandDialogControllerTest, ADialogAskedDuringATutorialWaitsForEveryQueuedOneToEnd) {
    RunToIsland();
    engine.RunSeconds(3);
    TutorialController& tutorials = *TutorialController::Instance();
    std::vector<ClickTutorialElement*> steps;
    for (const char* id : {"t_one", "t_two"}) {
        engine::GameObject* holder = engine::GameObject::Create(id, tutorials.stateMachine->gameObject());
        holder->SetActive(false);
        holder->AddComponent<engine::StateMachine>();
        steps.push_back(engine::GameObject::Create("Step", holder)->AddComponent<ClickTutorialElement>());
        tutorials.tutorials.push_back({id, holder});
        tutorials.Show(id);
    }
    Frames(1);
    ASSERT_EQ(tutorials.ActiveTutorial(), "t_one");
    // Unlike a request made during the level-up popup, this one becomes the current dialog
    // immediately and just holds back its popup.
    Dialogs().Show("dl_q1_01");
    EXPECT_EQ(Dialogs().CurrentDialogId(), "dl_q1_01") << "current at once";
    EXPECT_TRUE(Dialogs().waitForTutFinish());
    EXPECT_FALSE(PopupShown());

    steps[0]->OnClickChangeState();
    // Three frames are enough for "t_one" to end and "t_two" to start. The dialog must look for a
    // running tutorial again on each try, or it would open on top of the second.
    Frames(3);
    ASSERT_EQ(tutorials.ActiveTutorial(), "t_two") << "the next one started before the dialog's second try";
    EXPECT_FALSE(PopupShown());
    EXPECT_TRUE(Dialogs().waitForTutFinish()) << "still waiting, now for the second";
    steps[1]->OnClickChangeState();
    Frames(3);
    EXPECT_TRUE(PopupShown()) << "the dialog opens once the tutorials are done";
    EXPECT_FALSE(Dialogs().waitForTutFinish());
    EXPECT_TRUE(Blocked());
}

TEST_F(IslandDialogControllerTest, ADialogAskedWhileTheLevelUpPopupIsOpenShowsWhenItCloses) {
    RunToIsland();
    engine.RunSeconds(3);
    LevelupStandIn levelup;
    LevelupStandIn::live = &levelup;
    Seam<ILevelupPopup>::Fill(&LevelupStandIn::Lookup);
    int first = 0, second = 0;
    // While the popup is open neither request becomes current. The later one replaces the earlier,
    // whose callback is lost rather than called.
    Dialogs().Show("d_unwritten", [&] { ++first; });
    Dialogs().Show("dl_q1_01", [&] { ++second; }); // takes the place of the first
    Frames(2);
    EXPECT_FALSE(PopupShown());
    EXPECT_TRUE(Dialogs().CurrentDialogId().empty());
    // The dialog opens from within the close action, so the popup is checked without running a
    // frame.
    levelup.Close();
    EXPECT_TRUE(PopupShown());
    EXPECT_EQ(Dialogs().CurrentDialogId(), "dl_q1_01");
    Dialogs().OnClickSkip();
    EXPECT_EQ(first, 0) << "its callback was replaced";
    EXPECT_EQ(second, 1);
    Seam<ILevelupPopup>::Clear(&LevelupStandIn::Lookup);
    LevelupStandIn::live = nullptr;
}

TEST_F(IslandDialogControllerTest, TheWatchdogBringsThePopupLayerBackAboveLevelTwo) {
    RunToIsland();
    engine.RunSeconds(3);
    UIHolder& layer = *UIHolder::Instance();
    // Builds the state a dialog would leave if it never cleaned up: touches blocked in the
    // controller's name and the popup layer off, with no dialog showing.
    TouchInputHelper::Instance()->SubscribeTouchBlocker(Dialogs().gameObject());
    layer.SetUIActive(false);
    engine.RunSeconds(2.5);
    EXPECT_FALSE(layer.IsUIActive()) << "at level 1 it waits";
    DataWrapperInfo::SetLevel(3);
    // Little more than a second is enough for the watchdog to act, and it undoes both halves: the
    // layer returns and the blocker goes. Levels 1 and 3 are tried here, level 2 itself is not.
    engine.RunSeconds(1.05);
    EXPECT_TRUE(layer.IsUIActive());
    EXPECT_FALSE(Blocked());

    // Not while a dialog shows.
    Dialogs().Show("dl_q1_01");
    engine.RunSeconds(2);
    EXPECT_FALSE(layer.IsUIActive());
    EXPECT_TRUE(Blocked());
}

} // namespace
