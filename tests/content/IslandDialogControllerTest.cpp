// Dialog and tutorial requests on island 1: the wait behind the curtain, dialogs with nothing to show, the
// claim of a forced dialog, skipping, and which tutorial requests are queued.
#include "IslandFixture.h"
#include "data/accessors/progress/DataWrapperTutorialDialog.h"
#include "data/save/PlayerPrefController.h"
#include "progression/DialogController.h"
#include "progression/TutorialController.h"
#include "world/progress/IDialogRequests.h"
#include "world/progress/ITutorialRequests.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

class DialogHeard : public IMessageHandle {
public:
    void Handle(const Message& message) override {
        if (message.type == ZelMessageType::OnCompleteDialog) ++count;
    }
    int count = 0;
};

class IslandDialogControllerTest : public testsupport::IslandFixture {
protected:
    // `heard` is destroyed before the base fixture, so it has to leave the bus here or the bus
    // would keep a dangling pointer. This also runs for tests that never called `Listen()`.
    ~IslandDialogControllerTest() override {
        if (auto* bus = ManagerContainer::FindManager<MessageManager>())
            bus->RemoveSubscriber(ZelMessageType::OnCompleteDialog, &heard);
    }
    // Call it after `RunToIsland()`: the bus is used without a null check, and completions sent
    // during the boot stay out of the count.
    void Listen() {
        ManagerContainer::FindManager<MessageManager>()->AddSubscriber(ZelMessageType::OnCompleteDialog,
                                                                       &heard);
    }
    DialogHeard heard;
};

TEST_F(IslandDialogControllerTest, ADialogWithNothingToShowCompletesOnceTheCurtainIsGone) {
    RunToIsland();
    Listen();
    DialogController& dialogs = *DialogController::Instance();
    int done = 0;
    dialogs.Show("d_active", [&] { ++done; });
    EXPECT_EQ(done, 0) << "the curtain is still up";
    // Time enough for the curtain to go, after which the waiting request completes without a
    // further call.
    engine.RunSeconds(3);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(heard.count, 1);
    EXPECT_TRUE(dialogs.CurrentDialogId().empty());
    EXPECT_FALSE(DataWrapperTutorialDialog::HasDialogPlayed("d_active")) << "nothing shown, nothing recorded";

    // A played dialog completes as well, at once now.
    DataWrapperTutorialDialog::CompleteDialog("dl_q1_01");
    dialogs.Show("dl_q1_01", [&] { ++done; });
    // No frame has run since `Show`, so the completion came from inside the call.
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
    // The start value "unset" tells a completion that never ran from one that ran and found the
    // claim empty.
    IDialogRequests::Slot().Get()->ShowClaimedDialog("d_active",
                                                     [&] { claimAtCompletion = dialogs.dialogForceShow; });
    // The claim is held for as long as the request waits behind the curtain.
    EXPECT_EQ(dialogs.dialogForceShow, "d_active");
    engine.RunSeconds(3);
    EXPECT_EQ(claimAtCompletion, "");
    EXPECT_FALSE(IDialogRequests::Slot().Get()->IsDialogShowing());

    // Kept to the end of the test, because `dialogs` must not be used once its object is
    // destroyed. The slots have to be read as null afterwards, so that the world does not call a
    // dead controller.
    engine::Object::Destroy(dialogs.gameObject());
    Frames(1);
    EXPECT_EQ(IDialogRequests::Slot().Get(), nullptr);
    EXPECT_EQ(ITutorialRequests::Slot().Get(), nullptr)
        << "both controllers sit on the island's progression object";
}

TEST_F(IslandDialogControllerTest, AForcedDialogDropsTheOthersUntilItsClaimIsCleared) {
    RunToIsland();
    engine.RunSeconds(3);
    Listen();
    DialogController& dialogs = *DialogController::Instance();
    // With the claim set by hand, `Show` lets through only the id that equals it. The request for
    // "d_active" is dropped altogether: its callback does not run and no completion is announced,
    // which is why `heard.count` ends at 1 and not 2.
    dialogs.dialogForceShow = "dialog_ranking1";
    int dropped = 0;
    dialogs.Show("d_active", [&] { ++dropped; });
    int passed = 0;
    dialogs.Show("dialog_ranking1", [&] { ++passed; });
    engine.RunSeconds(1);
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(passed, 1);
    EXPECT_EQ(heard.count, 1);

    int claimed = 0;
    // Here the callback clears the claim itself, whereas `ShowClaimedDialog` has already cleared
    // it when its callback runs.
    dialogs.ForceShow("ds_nhanvatma", [&] {
        ++claimed;
        dialogs.dialogForceShow.clear();
    });
    EXPECT_EQ(claimed, 1);
    // The same request that was dropped above now completes within the call.
    dialogs.Show("d_active", [&] { ++dropped; });
    EXPECT_EQ(dropped, 1) << "the claim was released in the completion";
}

TEST_F(IslandDialogControllerTest, SkippingCompletesTheCurrentRequestOnce) {
    RunToIsland();
    Listen();
    DialogController& dialogs = *DialogController::Instance();
    int done = 0;
    dialogs.Show("d_active", [&] { ++done; }); // waits behind the curtain
    // Counted after the request and before the skip, so any dialog the skip recorded as played
    // would show as a difference.
    const std::size_t played = DataWrapperTutorialDialog::GetAllDialogs().size();
    dialogs.OnClickSkip();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(heard.count, 1);
    EXPECT_EQ(DataWrapperTutorialDialog::GetAllDialogs().size(), played) << "no dialog was open";
    // With no request left, a skip still announces a completion on the bus, so the count rises to
    // 2 while `done` stays at 1.
    dialogs.OnClickSkip();
    EXPECT_EQ(done, 1) << "the completion ran once and was dropped";
    EXPECT_EQ(heard.count, 2);
}

TEST_F(IslandDialogControllerTest, TutorialRequestsQueueOnlyWhatMayStillBePlayed) {
    RunToIsland();
    TutorialController& tutorials = *TutorialController::Instance();
    DataWrapperTutorialDialog::CompleteTutorial("tt1_0");
    // An empty id and a tutorial already played are both refused.
    tutorials.Show("");
    tutorials.Show("tt1_0");
    EXPECT_TRUE(tutorials.queueTut.empty());
    tutorials.Show("tt_energy");
    tutorials.Show("tt_energy");
    // No frame runs between the requests and the checks, so the queue holds exactly what `Show`
    // put there.
    ASSERT_EQ(tutorials.queueTut.size(), 2u) << "no duplicate check";
    EXPECT_EQ(tutorials.queueTut.front().id, "tt_energy");
    // Skipping turns new requests away but leaves the two queued ones in place.
    PlayerPrefController::SetSkipTutorial(true);
    tutorials.Show("tt1_1");
    EXPECT_EQ(tutorials.queueTut.size(), 2u);
    PlayerPrefController::SetSkipTutorial(false);
    // Queueing alone starts nothing: no tutorial is active yet.
    EXPECT_TRUE(tutorials.ActiveTutorial().empty());
}

} // namespace
