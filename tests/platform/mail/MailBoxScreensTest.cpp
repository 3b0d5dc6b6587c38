// The mailbox screens against the fake back end's mailbox over loopback HTTP: the badge, opening and
// closing, the rows, selection with its read and use calls, the action button, claim all, the deletions,
// the safe link opening and the template checks.
#include "MailBoxFixture.h"

#include "platform/mail/MailBoxElement.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mailtest {
namespace {

using namespace std::chrono_literals;
using game::MailBoxController;
using testsupport::FakeBackend;
using testsupport::LoopbackReply;

class MailBoxScreens : public MailBoxFixture {
protected:
    // Waits until `more` requests beyond `before` reached the server and every reply was handled.
    bool SettledAfter(std::size_t before, std::size_t more) {
        // The same total has to hold again after five more frames, which gives an unwanted extra
        // request time to show up. With `more` at 0 this checks that an action sent nothing.
        const bool done = Settled(before + more);
        Frames(5);
        return done && Settled(before + more);
    }
};

TEST_F(MailBoxScreens, TheBadgeShowsTheCountAtEachActivationAndKeepsItOnErrors) {
    LogInClient();
    MailBoxController* button = MakeButton();
    // The fake mailbox starts with four mails, and the count comes from the server, so the text
    // changes some frames after the button is made.
    ASSERT_TRUE(StepUntil([&] { return button->textCount.Get()->text.get() == "4"; }));
    EXPECT_TRUE(button->noti.Get()->activeSelf());
    EXPECT_TRUE(log.Contains("Mail Count: 4"));
    // Not asked again while the button stays active.
    const std::size_t before = backend.RequestCount();
    ASSERT_TRUE(SettledAfter(before, 0));
    EXPECT_EQ(Calls("/api/mail/count/all"), 1u);

    // A failing count leaves the badge as it was.
    features.Override("GET", std::string(FakeBackend::GAME) + "/api/mail/count/all",
                      FakeBackend::JsonError(500, "down"));
    // Switching the button off and on counts as a new activation and sends one more count request.
    button->gameObject()->SetActive(false);
    button->gameObject()->SetActive(true);
    // `before` was taken ahead of the toggle, so exactly one request is expected on top of it.
    ASSERT_TRUE(SettledAfter(before, 1));
    EXPECT_EQ(Calls("/api/mail/count/all"), 2u);
    EXPECT_EQ(button->textCount.Get()->text.get(), "4");
    EXPECT_TRUE(button->noti.Get()->activeSelf());

    // None left: the dot goes.
    features.Override("GET", std::string(FakeBackend::GAME) + "/api/mail/count/all",
                      LoopbackReply::Text("0"));
    // The reply is now a plain "0", which differs from the "4" still on the badge, so the wait
    // below ends only when this new reply has been handled.
    button->gameObject()->SetActive(false);
    button->gameObject()->SetActive(true);
    ASSERT_TRUE(StepUntil([&] { return button->textCount.Get()->text.get() == "0"; }));
    EXPECT_FALSE(button->noti.Get()->activeSelf());
}

TEST_F(MailBoxScreens, SignedOutThePanelShowsNoRowsAndTheBadgeKeepsWhatItShowed) {
    SignedOutClient();
    MailBoxController* button = MakeButton();
    // Set by hand to values the template does not start with, so an untouched badge can be told
    // from one that was reset.
    button->textCount.Get()->text = "3";
    button->noti.Get()->SetActive(true);
    button->ShowMailBox();
    // Nothing visible is expected to change, so there is no condition to wait for; a fixed number
    // of frames gives the calls time to end.
    Frames(30);
    ASSERT_EQ(button->OpenPanels().size(), 1u);
    const MailBoxPanel* panel = button->OpenPanels().front();
    EXPECT_TRUE(panel->mailItems.empty());
    // The empty-list panel and the placeholder keep the state the template gave them.
    EXPECT_TRUE(Shown(Ui(panel).panelEmpty));
    EXPECT_TRUE(Shown(Ui(panel).panelEmptyContent));
    EXPECT_EQ(button->textCount.Get()->text.get(), "3");
    EXPECT_TRUE(button->noti.Get()->activeSelf());
    // The list call fails before it reaches the server, so no request is recorded.
    EXPECT_EQ(backend.RequestsTo(std::string(FakeBackend::GAME) + "/api/mail/all").size(), 0u);
}

TEST_F(MailBoxScreens, EveryPressMakesANewPanelThatOpensAndClosesWithItsTweens) {
    LogInClient();
    MailBoxController* button = MakeButton();
    MailBoxPanel* first = OpenPanel(button, 4);
    ASSERT_NE(first, nullptr);
    // Panels are placed under the popup holder, which is what lets the back button find them
    // further down.
    EXPECT_EQ(first->gameObject()->parent(), holder->gameObject());
    // The callbacks the game sets, and those it leaves unset.
    EXPECT_TRUE(first->onRenderReward && first->onMailDeleted && first->onSubmitInputSuccess &&
                first->onSubmitInputError && first->onClaimSuccess && first->onOpenLinkSuccess);
    EXPECT_FALSE(first->onClaimError || first->onOpenLinkError || first->onMailItemClick);

    // Opening: from scale 0 to 1 in 0.5 s, with nothing selected and the detail hidden.
    engine::Transform& frame = first->popup.Get()->transform();
    // 0.6 s is a little more than the 0.5 s tween, so the scale has reached its end value.
    engine.RunSeconds(0.6);
    EXPECT_FLOAT_EQ(frame.localScale.x, 1.0f);
    EXPECT_EQ(first->CurrentMail, nullptr);
    EXPECT_FALSE(Shown(Ui(first).detailPanel));
    EXPECT_FALSE(Shown(Ui(first).panelEmpty));

    // Closing: to scale 0 in 0.5 s, then the panel goes away.
    const engine::WeakRef<MailBoxPanel> closed(first);
    // The weak reference above turns null once the panel is destroyed, so it can be checked after
    // the raw pointer must no longer be used.
    Tap(Ui(first).buttonClose);
    // Halfway through the 0.5 s tween the panel is still there. The next 0.35 s bring the total to
    // 0.6 s, past its end, and two frames let the destruction take effect.
    engine.RunSeconds(0.25);
    EXPECT_TRUE(first->gameObject()->activeSelf());
    engine.RunSeconds(0.35);
    Frames(2);
    EXPECT_EQ(closed.Get(), nullptr);

    // The next press makes a new panel and asks for the list again.
    MailBoxPanel* second = OpenPanel(button, 4);
    ASSERT_NE(second, nullptr);
    // One list request for each of the two panels: the list is not kept from the first one.
    EXPECT_EQ(Calls("/api/mail/all"), 2u);
    // The back button closes it as its close button does.
    const engine::WeakRef<MailBoxPanel> backed(second);
    // True means that the holder had a popup to close; the panel then runs the same 0.5 s closing
    // tween.
    EXPECT_TRUE(holder->CloseTopPopup());
    engine.RunSeconds(0.6);
    Frames(2);
    EXPECT_EQ(backed.Get(), nullptr);
    EXPECT_EQ(backend.RequestsTo(std::string(FakeBackend::GAME) + "/api/mail/all").back().Param("lang"),
              "en");
}

TEST_F(MailBoxScreens, RowsShowTitleDateAndTheIconOfTheirKind) {
    LogInClient();
    // 2026-03-07, 65 days after the first of January.
    features.AddMail(
        Mail("m-march", 1, "Spring", "", "", testsupport::FakeFeatureServices::JAN_1_2026 + 65 * DAY_TICKS));
    // The mail is added before the panel opens, since the list is fetched at opening: four from
    // the fake mailbox and this one make five.
    MailBoxPanel* panel = OpenPanel(MakeButton(), 5);
    ASSERT_NE(panel, nullptr);
    struct Expected {
        const char* title;
        const char* date;
        const char* icon;
    };
    // January and February 2026 have 59 days, so 65 days after 1 January is 7 March. The text
    // "7/3/2026" shows that the day comes before the month, which "1/1/2026" could not show.
    const Expected rows[] = {{"Welcome", "1/1/2026", "IconInfo"},
                             {"A gift", "1/1/2026", "IconBox"},
                             {"Our page", "1/1/2026", "IconLink"},
                             {"Your name", "1/1/2026", "IconInput"},
                             {"Spring", "7/3/2026", "IconInfo"}};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].title);
        const auto& parts = *Row(panel, i)->uiManager.Get();
        EXPECT_EQ(parts.textTitle.Get()->text.get(), rows[i].title);
        EXPECT_EQ(parts.textDate.Get()->text.get(), rows[i].date);
        // Compares each icon's node name with the expected one, so the right icon must be on and
        // the other three off.
        for (const auto* icon : {&parts.iconBox, &parts.iconInfo, &parts.iconLink, &parts.iconInput})
            EXPECT_EQ(icon->Get()->activeSelf(), icon->Get()->name() == rows[i].icon) << icon->Get()->name();
        EXPECT_FALSE(Shown(parts.highlight));
    }

    // Highlights stay on the rows tapped until the next render; an empty title keeps the old text.
    TapRow(panel, 0);
    // Tapping the second row does not take the highlight off the first.
    TapRow(panel, 1);
    EXPECT_TRUE(Shown(Row(panel, 0)->uiManager.Get()->highlight));
    EXPECT_TRUE(Shown(Row(panel, 1)->uiManager.Get()->highlight));
    // Its title is empty by default, and so the row keeps the text of the mail it showed before.
    Vorn::MailBoxItem untitled;
    untitled.id = "m-untitled";
    // Renders directly, without a request. The first row is used again for the new mail and the
    // other three are hidden.
    panel->RenderMail({untitled});
    EXPECT_EQ(ShownRows(panel), 1u);
    EXPECT_FALSE(Shown(Row(panel, 0)->uiManager.Get()->highlight));
    // The text is still that of the old mail while the row's data, checked next, already belongs
    // to the new one.
    EXPECT_EQ(Row(panel, 0)->uiManager.Get()->textTitle.Get()->text.get(), "Welcome");
    EXPECT_EQ(Row(panel, 0)->Data()->id, "m-untitled");
}

TEST_F(MailBoxScreens, SelectingAnUnreadNormalMailSendsReadAndUseOnce) {
    LogInClient();
    MailBoxPanel* panel = OpenPanel(MakeButton(), 4);
    ASSERT_NE(panel, nullptr);
    // Taken before the tap, because the tap itself sends the requests that are counted from here.
    const std::size_t before = backend.RequestCount();
    TapRow(panel, 0);
    // Marked before any reply.
    EXPECT_TRUE(Row(panel, 0)->Data()->read);
    EXPECT_TRUE(Row(panel, 0)->Data()->used);
    // Compares addresses: the selection points at the row's own data and is not a copy, so flags
    // set through one are seen through the other.
    EXPECT_EQ(panel->CurrentMail, Row(panel, 0)->Data());
    // Two requests for one tap, one to read and one to use. A mail with nothing to claim, open or
    // submit is used up by being looked at.
    ASSERT_TRUE(SettledAfter(before, 2));
    EXPECT_EQ(Calls("/api/mail/read/m-normal"), 1u);
    EXPECT_EQ(Calls("/api/mail/use/m-normal"), 1u);
    // The detail of a plain message: its text only.
    const auto& ui = Ui(panel);
    EXPECT_TRUE(Shown(ui.detailPanel));
    EXPECT_FALSE(Shown(ui.panelEmptyContent));
    EXPECT_EQ(ui.contentText.Get()->text.get(), "Body of Welcome");
    EXPECT_FALSE(Shown(ui.buttonSubmitPanel));
    EXPECT_FALSE(Shown(ui.inputPanel));
    EXPECT_FALSE(Shown(ui.rewardPanel));
    EXPECT_FALSE(Shown(ui.rewardText));

    // The flags set by the first tap stop a second pair of requests, so the total is still two
    // above `before`.
    TapRow(panel, 0);
    ASSERT_TRUE(SettledAfter(before, 2));
    EXPECT_EQ(Calls("/api/mail/read/m-normal"), 1u);
    EXPECT_EQ(Calls("/api/mail/use/m-normal"), 1u);
}

TEST_F(MailBoxScreens, ARewardIsClaimedOnceAndItsStatusChangesOnlyOnReselection) {
    LogInClient();
    MailBoxPanel* panel = OpenPanel(MakeButton(), 4);
    ASSERT_NE(panel, nullptr);
    // Empty until the callback runs, which makes it the signal that the claim has been accepted.
    std::optional<Vorn::MailBoxItem> claimed;
    panel->SetOnClaimRewardSuccess([&](const Vorn::MailBoxItem& mail) { claimed = mail; });
    const auto& ui = Ui(panel);
    TapRow(panel, 1);
    EXPECT_EQ(ui.buttonText.Get()->text.get(), "Claim");
    EXPECT_EQ(ui.rewardText.Get()->text.get(), "Rewards can be received");
    EXPECT_TRUE(Shown(ui.buttonSubmitPanel));
    EXPECT_TRUE(Shown(ui.rewardPanel));
    EXPECT_TRUE(Shown(ui.rewardText));
    EXPECT_EQ(panel->mailBoxRewardContent.Get()->GetUIManager()->rewardContentText.Get()->text.get(),
              "ss_001:10");

    // A second tap before the reply sends nothing more.
    Tap(ui.buttonSubmit);
    // Pressed again while the first claim is still on its way; the single use call counted at the
    // end shows that this press was dropped.
    Tap(ui.buttonSubmit);
    ASSERT_TRUE(StepUntil([&] { return claimed.has_value(); }));
    EXPECT_FALSE(claimed->used) << "the callback's copy was taken before the claim";
    // The row's own data is marked, unlike the copy handed to the callback.
    EXPECT_TRUE(Row(panel, 1)->Data()->used);
    EXPECT_FALSE(Shown(ui.buttonSubmitPanel));
    // A successful claim hides the button but does not redraw the status text; selecting the mail
    // again does that.
    EXPECT_EQ(ui.rewardText.Get()->text.get(), "Rewards can be received");
    TapRow(panel, 1);
    EXPECT_EQ(ui.rewardText.Get()->text.get(), "Reward received");
    EXPECT_FALSE(Shown(ui.buttonSubmitPanel));
    // The button is hidden by now, but Tap still runs its listener, so this checks the used flag
    // and not just the button's visibility.
    Tap(ui.buttonSubmit);
    ASSERT_TRUE(SettledAfter(backend.RequestCount(), 0));
    EXPECT_EQ(Calls("/api/mail/use/m-reward"), 1u);
    EXPECT_EQ(Calls("/api/mail/read/m-reward"), 1u);
}

TEST_F(MailBoxScreens, ARefusedActionGoesToItsErrorCallbackAndChangesNothing) {
    LogInClient();
    MailBoxPanel* panel = OpenPanel(MakeButton(), 4);
    ASSERT_NE(panel, nullptr);
    // The back end answers use calls with "0" from here on. The HTTP call itself succeeds, so the
    // error carries status 200 and the refusal lies in the body.
    features.SetAcknowledgement("0");
    std::optional<game::MailBoxError> failed;
    panel->SetOnClaimRewardError([&](const Vorn::MailBoxItem&, const game::MailBoxError& e) { failed = e; });
    TapRow(panel, 1);
    Tap(Ui(panel).buttonSubmit);
    ASSERT_TRUE(StepUntil([&] { return failed.has_value(); }));
    EXPECT_EQ(failed->status, 200);
    // The mail is marked used only after an accepted reply, so it can still be claimed after a
    // refusal.
    EXPECT_FALSE(Row(panel, 1)->Data()->used);
    EXPECT_TRUE(Shown(Ui(panel).buttonSubmitPanel));
    // The button still works once the back end accepts.
    features.SetAcknowledgement("1");
    Tap(Ui(panel).buttonSubmit);
    ASSERT_TRUE(StepUntil([&] { return Row(panel, 1)->Data()->used; }));
    // One refused call and one accepted call: the refusal also ended the block on repeated
    // presses.
    EXPECT_EQ(Calls("/api/mail/use/m-reward"), 2u);
}

TEST_F(MailBoxScreens, AClaimCompletingWhileAnotherMailIsSelectedLeavesThatMailsButton) {
    LogInClient();
    MailBoxPanel* panel = OpenPanel(MakeButton(), 4);
    ASSERT_NE(panel, nullptr);
    TapRow(panel, 2); // the link: its button shows
    // Claims the reward in row 1 while the link in row 2 stays selected. When the claim completes,
    // it must not hide a button that now belongs to another mail.
    Tap(Ui(panel).buttonClaimAll);
    ASSERT_TRUE(StepUntil([&] { return Row(panel, 1)->Data()->used; }));
    EXPECT_EQ(panel->CurrentMail, Row(panel, 2)->Data());
    EXPECT_TRUE(Shown(Ui(panel).buttonSubmitPanel));
    EXPECT_EQ(Ui(panel).buttonText.Get()->text.get(), "Openlink");
}

TEST_F(MailBoxScreens, APanelGoneBeforeItsRepliesIgnoresThem) {
    LogInClient();
    MailBoxController* button = MakeButton();
    MailBoxPanel* panel = OpenPanel(button, 4);
    ASSERT_NE(panel, nullptr);
    // Taken after the list has loaded, so the four requests expected below are those sent from
    // here on.
    const std::size_t before = backend.RequestCount();
    // The replies are held back long enough for the panels to be gone when they come.
    for (const char* path : {"/api/mail/use/m-reward", "/api/mail/delete", "/api/mail/all"}) {
        // The deletion is a POST and the other two paths are GETs; a delay applies to one method
        // and path.
        const char* method = std::string_view(path) == "/api/mail/delete" ? "POST" : "GET";
        backend.Delay(method, std::string(FakeBackend::GAME) + path, 500ms);
    }
    // Selecting the reward sends its read call, which is not delayed. The claim, the deletion and
    // the second list are held back for 500 ms.
    TapRow(panel, 1);
    Tap(Ui(panel).buttonSubmit);
    Tap(Ui(panel).buttonDeleteRead);
    button->ShowMailBox(); // a second panel whose list is on its way
    // Both panels go while their requests are open. The replies still arrive, and their handlers
    // have to notice that the panel is gone.
    engine::Object::Destroy(panel->gameObject());
    engine::Object::Destroy(button->OpenPanels().back()->gameObject());
    Frames(1);
    // Read and use of the reward, the deletion and the second list.
    ASSERT_TRUE(SettledAfter(before, 4));
    EXPECT_EQ(Calls("/api/mail/use/m-reward"), 1u);
    // This line is logged when a claim completes on a live panel, so its absence shows that the
    // late reply was ignored.
    EXPECT_FALSE(log.Contains("A gift is claimed"));
    EXPECT_TRUE(button->OpenPanels().empty());
}

TEST_F(MailBoxScreens, DeletingTheSelectedMailHidesItsRowAndShowsTheEmptyPanelWhenNoneIsLeft) {
    LogInClient();
    MailBoxController* button = MakeButton();
    MailBoxPanel* panel = OpenPanel(button, 4);
    ASSERT_NE(panel, nullptr);
    TapRow(panel, 2);
    // Deletes the selected mail. The row is hidden after the reply and not at the tap, hence the
    // wait.
    Tap(Ui(panel).buttonDeleteMail);
    ASSERT_TRUE(StepUntil([&] { return !Row(panel, 2)->gameObject()->activeSelf(); }));
    // The hidden row lets go of its mail, so later actions over the rows cannot pick up a deleted
    // one.
    EXPECT_EQ(Row(panel, 2)->Data(), nullptr);
    EXPECT_EQ(panel->CurrentMail, nullptr);
    EXPECT_TRUE(Shown(Ui(panel).panelEmptyContent));
    // Three rows are left, so the list is not empty; just the placeholder for the missing
    // selection shows.
    EXPECT_FALSE(Shown(Ui(panel).panelEmpty));
    EXPECT_TRUE(log.Contains("Our page is deleted"));
    ASSERT_FALSE(features.DeletedIds().empty());
    EXPECT_EQ(features.DeletedIds().back(), std::vector<std::string>{"m-link"});
    // Nothing selected: the button sends nothing.
    const std::size_t deletions = features.DeletedIds().size();
    // The number of deletion calls is compared and not just the last ids, since a repeated call
    // with the same id would look the same.
    Tap(Ui(panel).buttonDeleteMail);
    ASSERT_TRUE(SettledAfter(backend.RequestCount(), 0));
    EXPECT_EQ(features.DeletedIds().size(), deletions);

    // The last row deleted: the empty-list panel shows.
    features.AddMail(Mail("m-solo", 1, "Solo", "", "", testsupport::FakeFeatureServices::JAN_1_2026));
    // Replaces the list reply only, so the next panel shows a single mail whatever else the fake
    // mailbox holds. Deletion still goes to the mailbox, to which the mail was added above.
    features.Override(
        "GET", std::string(FakeBackend::GAME) + "/api/mail/all",
        LoopbackReply::Json(nlohmann::json::array({Mail("m-solo", 1, "Solo", "", "", 0)}).dump()));
    // The first panel stays open; this is a second one with its own rows.
    MailBoxPanel* single = OpenPanel(button, 1);
    ASSERT_NE(single, nullptr);
    TapRow(single, 0);
    Tap(Ui(single).buttonDeleteMail);
    ASSERT_TRUE(StepUntil([&] { return Shown(Ui(single).panelEmpty); }));
    EXPECT_EQ(ShownRows(single), 0u);
}

TEST_F(MailBoxScreens, DeleteReadSendsEveryUsedMailAndKeepsUnclaimedRewards) {
    LogInClient();
    MailBoxPanel* panel = OpenPanel(MakeButton(), 4);
    ASSERT_NE(panel, nullptr);
    // Nothing used yet: an empty list goes out all the same.
    Tap(Ui(panel).buttonDeleteRead);
    // DeletedIds gains one entry for each deletion call, an empty one included, so its size tells
    // when the call has arrived.
    ASSERT_TRUE(StepUntil([&] { return features.DeletedIds().size() == 1; }));
    EXPECT_TRUE(features.DeletedIds().back().empty());
    EXPECT_EQ(ShownRows(panel), 4u);

    TapRow(panel, 0); // a plain message: read and used
    TapRow(panel, 1); // a reward: read, not claimed
    Tap(Ui(panel).buttonDeleteRead);
    ASSERT_TRUE(StepUntil([&] { return features.DeletedIds().size() == 2; }));
    // The used flag decides, not the read flag. Both mails were read, but the reward was not
    // claimed, so just m-normal is sent.
    EXPECT_EQ(features.DeletedIds().back(), std::vector<std::string>{"m-normal"});
    ASSERT_TRUE(StepUntil([&] { return ShownRows(panel) == 3; }));
    EXPECT_FALSE(Row(panel, 0)->gameObject()->activeSelf());
    EXPECT_TRUE(Row(panel, 1)->gameObject()->activeSelf());
    // The selected reward was not deleted, yet the selection is cleared after a deletion.
    EXPECT_EQ(panel->CurrentMail, nullptr);
}

TEST_F(MailBoxScreens, AShorterListHidesTheRestWhileClaimAllAndDeleteReadStillReachThem) {
    LogInClient();
    using testsupport::FakeFeatureServices;
    // A second unclaimed reward, which lands in row 4, beyond the three mails listed later.
    features.AddMail(Mail("m-gift", 2, "Second gift", "ss_003:50", "", FakeFeatureServices::JAN_1_2026));
    MailBoxPanel* panel = OpenPanel(MakeButton(), 5);
    ASSERT_NE(panel, nullptr);
    // The same panel shown again with three messages.
    const auto& fixture = features.Mails();
    features.Override(
        "GET", std::string(FakeBackend::GAME) + "/api/mail/all",
        LoopbackReply::Json(nlohmann::json::array({fixture[0], fixture[1], fixture[2]}).dump()));
    // Asks for the list again on the same panel, so its five existing rows are used again for
    // three mails.
    panel->Show();
    ASSERT_TRUE(StepUntil([&] { return ShownRows(panel) == 3; }));
    ASSERT_EQ(panel->mailItems.size(), 5u);
    // The hidden rows keep the mails of the first list. This differs from a deleted row, whose
    // data is cleared.
    EXPECT_EQ(Row(panel, 3)->Data()->id, "m-input");
    EXPECT_EQ(Row(panel, 4)->Data()->id, "m-gift");

    // Goes over the rows and not over the latest list, so it claims the reward in row 1 and also
    // the one in hidden row 4.
    Tap(Ui(panel).buttonClaimAll);
    ASSERT_TRUE(StepUntil([&] { return Row(panel, 1)->Data()->used && Row(panel, 4)->Data()->used; }));
    EXPECT_EQ(Calls("/api/mail/use/m-reward"), 1u);
    EXPECT_EQ(Calls("/api/mail/use/m-gift"), 1u);
    EXPECT_TRUE(log.Contains("Second gift is claimed"));
    // Claim all again: nothing is left to claim.
    Tap(Ui(panel).buttonClaimAll);
    // Both rewards are marked used by now, so the second press finds nothing to send.
    ASSERT_TRUE(SettledAfter(backend.RequestCount(), 0));
    EXPECT_EQ(Calls("/api/mail/use/m-gift"), 1u);

    Tap(Ui(panel).buttonDeleteRead);
    ASSERT_TRUE(StepUntil([&] { return !features.DeletedIds().empty(); }));
    // The ids come in row order, row 1 before row 4. The other three mails were never selected, so
    // they are not used and stay out.
    EXPECT_EQ(features.DeletedIds().back(), (std::vector<std::string>{"m-reward", "m-gift"}));
}

TEST_F(MailBoxScreens, OnlyHttpsAndStoreLinksAreOpened) {
    struct Case {
        const char* link;
        bool opens;
    };
    const Case cases[] = {{"https://example.com/news", true},
                          {"HTTPS://example.com", true},
                          {"market://details?id=com.island.adventure", true},
                          {"http://example.com/news", false},
                          {"javascript:alert(1)", false},
                          {"intent://scan/#Intent;scheme=zxing;end", false},
                          {"file:///data/data/app/files/data.dat", false},
                          {"/sdcard/x.apk", false},
                          {"https://", false},
                          {"https:///path", false},
                          {"https://example.com/a b", false},
                          {"https://example.com/\nsecond", false},
                          {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(MailBoxController::IsOpenableLink(c.link), c.opens) << c.link;
}

TEST_F(MailBoxScreens, ALinkOpensOnceAfterItsUseCallAndAnUnsafeOneNever) {
    LogInClient();
    using testsupport::FakeFeatureServices;
    features.AddMail(
        Mail("m-http", 3, "Plain page", "", "http://example.com/x", FakeFeatureServices::JAN_1_2026));
    features.AddMail(Mail("m-js", 3, "Script", "", "javascript:alert(1)", FakeFeatureServices::JAN_1_2026));
    // The two added mails follow the four of the fake mailbox, so they are rows 4 and 5.
    MailBoxPanel* panel = OpenPanel(MakeButton(), 6);
    ASSERT_NE(panel, nullptr);
    TapRow(panel, 2);
    EXPECT_EQ(Ui(panel).buttonText.Get()->text.get(), "Openlink");
    Tap(Ui(panel).buttonSubmit);
    // Dropped, as the first use call is still open; otherwise the page would open twice.
    Tap(Ui(panel).buttonSubmit);
    EXPECT_TRUE(engine::UrlOpener::Opened().empty()) << "opened before the back end accepted the use";
    // The link is opened by the handler of the accepted use call, so it appears some frames later.
    ASSERT_TRUE(StepUntil([] { return !engine::UrlOpener::Opened().empty(); }));
    ASSERT_TRUE(SettledAfter(backend.RequestCount(), 0));
    EXPECT_EQ(engine::UrlOpener::Opened(), std::vector<std::string>{"https://example.com/news"});
    EXPECT_EQ(Calls("/api/mail/use/m-link"), 1u);
    EXPECT_TRUE(log.Contains("OpenLink: https://example.com/news"));
    EXPECT_FALSE(Shown(Ui(panel).buttonSubmitPanel));

    // The second mail is selected and submitted without waiting for the first one's reply, so each
    // reply must be matched to its own mail and not to the selection.
    for (std::size_t row : {4u, 5u}) {
        TapRow(panel, row);
        Tap(Ui(panel).buttonSubmit);
    }
    // The use call goes through for a refused link too. The mail ends up used although nothing was
    // opened.
    ASSERT_TRUE(StepUntil([&] { return Row(panel, 4)->Data()->used && Row(panel, 5)->Data()->used; }));
    // Still just the https page from before; each of the two refused links leaves one error in the
    // log instead.
    EXPECT_EQ(engine::UrlOpener::Opened().size(), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "was not opened"), 2);
}

TEST_F(MailBoxScreens, SubmitSendsTheTypedTextAndNothingWhenItIsEmpty) {
    LogInClient();
    MailBoxPanel* panel = OpenPanel(MakeButton(), 4);
    ASSERT_NE(panel, nullptr);
    TapRow(panel, 3);
    const auto& ui = Ui(panel);
    EXPECT_EQ(ui.buttonText.Get()->text.get(), "Submit");
    EXPECT_TRUE(Shown(ui.inputPanel));
    Tap(ui.buttonSubmit);
    // Waits out the read call sent by the selection, so the check below is not made too early.
    ASSERT_TRUE(SettledAfter(backend.RequestCount(), 0));
    EXPECT_EQ(Calls("/api/mail/processInput/m-input"), 0u);

    // The "&" would end the value in a query string if it were sent as it is, leaving "Ann ".
    // Getting the whole text back shows that it was encoded.
    ui.inputText.Get()->SetText("Ann & Bob");
    Tap(ui.buttonSubmit);
    ASSERT_TRUE(StepUntil([&] { return Row(panel, 3)->Data()->used; }));
    const auto sent = backend.RequestsTo(std::string(FakeBackend::GAME) + "/api/mail/processInput/m-input");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Param("inputValue"), "Ann & Bob");
    EXPECT_FALSE(Shown(ui.buttonSubmitPanel));
}

TEST_F(MailBoxScreens, ATemplateMissingAPartLogsTheFirstAndBindsNoClose) {
    struct Case {
        const char* part;
        const char* error;
    };
    // Each case leaves out one part and expects its one message. The last case leaves out nothing
    // and expects no error, which shows that the complete template passes the checks.
    const Case cases[] = {
        {"uiManager", "Error not setup UIManager in MailBoxPanel"},
        {"elementHolder", "Error not setup 'Element Holder' of UIManager in MailBoxPanel"},
        {"buttonClose", "Error not setup 'Button Close' of UIManager in MailBoxPanel"},
        {"buttonClaimAll", "Error not setup 'Button ClaimAll' of UIManager in MailBoxPanel"},
        {"buttonDeleteRead", "Error not setup 'Button Delete Read' of UIManager in MailBoxPanel"},
        {"panelEmptyContent", "Error not setup 'Panel Empty Content' of UIManager in MailBoxPanel"},
        {"panelEmpty", "Error not setup 'Panel Empty' of UIManager in MailBoxPanel"},
        {"detailPanel", "Error not setup 'Detail Panel' of UIManager in MailBoxPanel"},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        // Clears the messages of the previous case, since the count below is for this panel alone.
        log.Clear();
        OmittedPart() = c.part;
        // Made directly from the template, without the HUD button or a client, because the checks
        // run when the panel is created.
        GameObject* root = engine.Instantiate(PANEL, holder->gameObject());
        auto* panel = root->GetComponent<MailBoxPanel>();
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "Error not setup"), c.error ? 1 : 0);
        if (c.error) {
            EXPECT_TRUE(log.Contains(c.error));
        }
        // The manager or the close button may be the part left out, and then there are no
        // listeners to count.
        if (const game::MailBoxPanelUI* ui = panel->uiManager.Get(); ui && ui->buttonClose) {
            // One failed check stops the binding altogether: the close button has no listener even
            // when the missing part is a different one.
            EXPECT_EQ(ui->buttonClose.Get()->onClick.listenerCount(), c.error ? 0u : 1u);
        }
        engine::Object::Destroy(root);
        // A frame lets the destruction finish before the next case builds its panel.
        Frames(1);
    }
}

TEST_F(MailBoxScreens, TheStandaloneRowFadesWhenItsMessageIsDone) {
    auto* go = Node("Element", nullptr);
    auto* element = go->AddComponent<game::MailBoxElement>();
    element->canvasGroup = go->AddComponent<engine::CanvasGroup>();
    element->textDate = NodeWith<engine::Text>("Date", go);
    element->highlight = Node("Highlight", go);
    struct Case {
        const char* reward;
        bool read;
        bool used;
        float alpha;
    };
    // A mail without a reward is done once it is read; one with a reward is done once it is used.
    // So a reward that is read but unclaimed stays at 1.0, while a plain mail in the same state
    // fades to 0.3.
    const Case cases[] = {{"", true, false, 0.3f},
                          {"", false, false, 1.0f},
                          {"ss_001:10", true, false, 1.0f},
                          {"ss_001:10", true, true, 0.3f}};
    for (const Case& c : cases) {
        Vorn::MailBoxItem mail;
        mail.reward = c.reward;
        mail.read = c.read;
        mail.used = c.used;
        mail.createdAt = testsupport::FakeFeatureServices::JAN_1_2026 + 65 * DAY_TICKS;
        // Switched on first, so that the check below shows Init hiding it and not just the state
        // it had.
        element->highlight.Get()->SetActive(true);
        element->Init(mail, nullptr);
        EXPECT_FLOAT_EQ(element->canvasGroup.Get()->alpha, c.alpha) << c.reward << c.read << c.used;
        EXPECT_FALSE(element->highlight.Get()->activeSelf());
        EXPECT_EQ(element->textDate.Get()->text.get(), "7/3/2026");
    }
}

} // namespace
} // namespace mailtest
