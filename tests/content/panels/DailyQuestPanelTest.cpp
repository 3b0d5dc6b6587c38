// The daily quests on island 1 at level 5: the rows of the popup, the claims and the bonus box of the
// fifth, the countdown across midnight and the HUD button's dot.
#include "IslandFixture.h"

#include "data/accessors/player/DataWrapperItem.h"
#include "data/records/saved/DailyQuestState.h"
#include "engine/scene/FindObjectsOfType.h"
#include "progression/daily/DailyQuestButton.h"
#include "progression/daily/DailyQuestClock.h"
#include "progression/daily/DailyQuestController.h"
#include "progression/daily/DailyQuestPanel.h"
#include "progression/rewards/PopupGift.h"

#include <algorithm>

using namespace game;

namespace {

// Drives the daily quest popup, its controller and the HUD button together on a running island.
// SetUp brings the island up and checks that the controller runs; the tests then write progress
// and claims straight into the record behind State() and read the widgets that show it. Such
// writes notify nobody, so a test follows them with Show(), a row's Init() or a message. The
// midnight tests set the clock a few seconds before kMidnight and let the engine run past it.
constexpr std::int32_t kDay = 86400;
constexpr std::int32_t kMidnight = 1767312000; // 2026-01-02T00:00:00Z

class DailyQuestPanelTest : public testsupport::IslandFixture {
protected:
    void SetUp() override {
        RunToIsland([](MapState&) { DataWrapperInfo::SetLevel(5); });
        Frames(30);
        // A fatal failure in SetUp makes gtest skip the test's body, so no test runs against a
        // controller that has not drawn its quests.
        ASSERT_EQ(Controller().phase(), DailyQuestController::Phase::Running);
    }

    static DailyQuestController& Controller() {
        return *ManagerContainer::FindManager<DailyQuestController>();
    }
    static DailyQuestState& State() { return DataWrapperQuest::GetDailyQuestState(); }
    static DailyQuestPanel& Panel() { return *DailyQuestPanel::Instance(); }
    static DailyQuestButton& Button() {
        auto buttons = engine::Engine::Current().FindObjectsOfType<DailyQuestButton>(true);
        // EXPECT and not ASSERT, because gtest's fatal assertions return void and this helper
        // returns a reference.
        EXPECT_EQ(buttons.size(), 1u);
        return *buttons.front();
    }
    // Every quest of today at its requirement, so each row offers its claim.
    static void MeetAll() {
        // Writes the saved entries directly instead of calling Progressing, so both users call it
        // before they show the popup.
        for (DailyQuestElementState& entry : State().activeQuests)
            entry.progress = Controller().GetDailyQuestSO(entry.id)->GetRequirementCount();
    }
    // The row of the popup bound to the quest (the first when it stands twice).
    static DailyQuestElement* RowOf(const std::string& id) {
        for (const auto& row : Panel().elements)
            if (row.Get() != nullptr && row.Get()->QuestId() == id) return row.Get();
        return nullptr;
    }
    static bool Shown(const engine::WeakRef<engine::GameObject>& object) {
        // A button under an inactive parent counts as hidden, so rows read as shown only while the
        // popup is open.
        return object.Get() != nullptr && object.Get()->activeInHierarchy();
    }
};

TEST_F(DailyQuestPanelTest, ClaimingAllFiveOpensTheBonusBoxOnceWithItsThreeItems) {
    MeetAll();
    Panel().Show();
    Frames(40);
    ASSERT_EQ(Panel().elements.size(), 5u);
    int claims = 0;
    // Claimed rows move to the bottom, so each claim takes the top row still offering one.
    while (claims < 5) {
        DailyQuestElement* next = nullptr;
        // Scanned afresh for each claim, since a claim changes which rows offer one. The loop does
        // not stop at a match, so the last match in the order of `elements` is taken.
        for (const auto& row : Panel().elements)
            if (Shown(row.Get()->btnClaim)) next = row.Get();
        ASSERT_NE(next, nullptr) << "claims " << claims;
        next->OnClickClaim();
        ++claims;
        // Leaving as soon as the box appears makes the count below meaningful: a box that opened
        // after three claims would leave three entries claimed, not five.
        if (Panel().popupGift.Get()->IsShown()) break;
    }
    EXPECT_EQ(std::count_if(State().activeQuests.begin(), State().activeQuests.end(),
                            [](const DailyQuestElementState& e) { return e.hasReceiveReward; }),
              5);
    PopupGift& gift = *Panel().popupGift.Get();
    ASSERT_TRUE(gift.IsShown()) << "claims " << claims;
    EXPECT_EQ(gift.rewards, (std::vector<CountObject>{CountObject("ss_001", 8), CountObject("ss_003", 30),
                                                      CountObject("bomb_1", 1)}));
    EXPECT_EQ(gift.source, "daily_quest");
    EXPECT_EQ(gift.sub, "Ingame");
    // The day's own flag for the box, separate from the flag of the same name on each entry.
    EXPECT_TRUE(State().hasReceiveReward);
    EXPECT_EQ(Panel().textProgress.Get()->text, "5/5");
    EXPECT_FLOAT_EQ(Panel().progressSlider.Get()->value(), 1.0f);
    EXPECT_TRUE(Shown(Panel().boxOpened));
    EXPECT_FALSE(Shown(Panel().boxClose));

    // Closing and opening again gives no second box.
    gift.gameObject()->SetActive(false);
    // On reopening, the five entries are still claimed, the same state that earned the box, and
    // that must not earn it again.
    Panel().OnClickClose();
    Frames(40);
    Panel().Show();
    Frames(40);
    EXPECT_FALSE(gift.IsShown());
    EXPECT_TRUE(Shown(Panel().boxOpened));
}

TEST_F(DailyQuestPanelTest, ARowShowsProgressClampedToTheRequirementAndItsButtonsByState) {
    // A reference into the saved record: what the loop writes here is what the row reads in
    // Init().
    DailyQuestElementState& first = State().activeQuests[0];
    const int req = Controller().GetDailyQuestSO(first.id)->GetRequirementCount();
    ASSERT_GT(req, 0);
    struct Case {
        int progress;
        bool claimed;
        std::string text;
        bool go, claim, done;
        float slider;
    };
    const std::string reqText = std::to_string(req);
    // The same row passes through its three states in turn. With a requirement of 3 the second
    // case stores 8, shows "3/3" and fills the slider to 1, not beyond.
    const std::vector<Case> cases = {
        {0, false, "0/" + reqText, true, false, false, 0.0f},
        {req + 5, false, reqText + "/" + reqText, false, true, false, 1.0f},
        {req, true, reqText + "/" + reqText, false, false, true, 1.0f},
    };
    Panel().Show();
    for (const Case& c : cases) {
        first.progress = c.progress;
        first.hasReceiveReward = c.claimed;
        DailyQuestElement* row = RowOf(first.id);
        ASSERT_NE(row, nullptr);
        row->Init();
        SCOPED_TRACE(c.text);
        EXPECT_EQ(row->textProgress.Get()->text, c.text);
        EXPECT_EQ(Shown(row->btnGo), c.go);
        EXPECT_EQ(Shown(row->btnClaim), c.claim);
        EXPECT_EQ(Shown(row->btnClaimed), c.done);
        EXPECT_FLOAT_EQ(row->progressSlider.Get()->value(), c.slider);
        if (c.claimed) {
            // Sibling indexes run from 0 to 4 for the five rows. The position of a row still in
            // progress is left unchecked.
            EXPECT_EQ(row->gameObject()->GetSiblingIndex(), 4) << "a claimed row goes last";
        } else if (c.claim) {
            EXPECT_EQ(row->gameObject()->GetSiblingIndex(), 0) << "a row to claim goes first";
        }
    }
}

TEST_F(DailyQuestPanelTest, TheCountdownReadsTheTimeToTheNextUtcMidnightAndMovesOnPastIt) {
    struct Case {
        std::int64_t now;
        const char* text;
    };
    // One target serves the four cases in order of time, so the last one starts from a midnight
    // already passed.
    std::int64_t target = kMidnight;
    // The first case is 13:01:01 on the day before, which leaves 10:58:59. At midnight itself the
    // text is still zero; one second later it counts to the following midnight, 86400 - 1 = 86399
    // s, or 23:59:59.
    for (const Case& c :
         {Case{kMidnight - kDay + 3600 * 13 + 61, "10:58:59"}, Case{kMidnight - 1, "00:00:01"},
          Case{kMidnight, "00:00:00"}, Case{kMidnight + 1, "23:59:59"}})
        EXPECT_EQ(DailyQuestPanel::CountDownText(c.now, target), c.text) << c.now;

    // In the popup, the clock's seconds count it down once per real second.
    TimeManager::unixTimeNow = kMidnight - 3 - TimeManager::alterTime;
    Panel().Show();
    Frames(1);
    const std::string start = Panel().textCountDown.Get()->text;
    // Two readings are accepted because a second may pass during the frame.
    EXPECT_TRUE(start == "00:00:03" || start == "00:00:02") << start;
    // Four seconds from three before midnight end about one second into the new day; the prefix
    // check leaves room for a tick more or less.
    engine.RunSeconds(4);
    const std::string after = Panel().textCountDown.Get()->text;
    EXPECT_TRUE(after.starts_with("23:59:5")) << after;
}

TEST_F(DailyQuestPanelTest, AtMidnightThePopupShowsTheNewDrawOneFrameLater) {
    MeetAll();
    for (DailyQuestElementState& entry : State().activeQuests)
        entry.hasReceiveReward = true;
    State().hasReceiveReward = true; // the box was given
    Panel().Show();
    Frames(40);
    // Confirms that the old day's claimed look was on screen, so its absence later proves the rows
    // were refreshed.
    ASSERT_TRUE(Shown(Panel().elements[0].Get()->btnClaimed));
    TimeManager::unixTimeNow = kMidnight - 2 - TimeManager::alterTime;
    // Ends about 1.5 s past midnight, time enough for the new draw and for the popup's update a
    // frame after it.
    engine.RunSeconds(3.5);
    EXPECT_TRUE(DailyQuestClock::SameUtcDay(State().timeStampInit, kMidnight));
    for (std::size_t i = 0; i < State().activeQuests.size(); ++i) {
        // Rows are matched to quests by their place in `elements`, not by their sibling order,
        // which claims change.
        DailyQuestElement* row = Panel().elements[i].Get();
        EXPECT_EQ(row->QuestId(), State().activeQuests[i].id);
        EXPECT_FALSE(Shown(row->btnClaimed)) << i;
        EXPECT_TRUE(Shown(row->btnGo)) << i;
    }
    EXPECT_EQ(Panel().textProgress.Get()->text, "0/5");
    EXPECT_TRUE(Shown(Panel().boxClose));
}

TEST_F(DailyQuestPanelTest, TheHudDotInvitesUntilOpenedThenOnlyForClaimsAndAgainAfterMidnight) {
    DailyQuestButton& button = Button();
    EXPECT_TRUE(Shown(button.icon));
    EXPECT_TRUE(Shown(button.noti)) << "never opened";
    button.OnClick();
    EXPECT_TRUE(DailyQuestPanel::ExistingInstance()->gameObject()->activeSelf());
    EXPECT_FALSE(Shown(button.noti)) << "nothing to claim";

    // Counted before the messages, so a listener added per message would show as a difference of
    // twenty.
    const std::size_t listeners = TimeManager::NewDayListenerCount();
    DailyQuestElementState& first = State().activeQuests[0];
    DailyQuestSOBase* kind = Controller().GetDailyQuestSO(first.id);
    for (int i = 0; i < 20; ++i)
        kind->Progressing(0);
    EXPECT_EQ(TimeManager::NewDayListenerCount(), listeners) << "progress messages add no new-day listener";
    EXPECT_FALSE(Shown(button.noti));
    // Adds the whole requirement at once, so the quest is met whatever it stood at.
    kind->Progressing(kind->GetRequirementCount());
    EXPECT_TRUE(Shown(button.noti)) << "a quest to claim";

    for (DailyQuestElementState& entry : State().activeQuests)
        entry.hasReceiveReward = true;
    State().hasReceiveReward = true; // the box was given
    // The flags above were written without notice; this message makes the button look at them
    // again.
    ManagerContainer::FindManager<MessageManager>()->SendMessage(
        Message::Of<ZelMessageType::OnCompleteDailyQuest>());
    EXPECT_FALSE(Shown(button.noti));
    TimeManager::unixTimeNow = kMidnight - 2 - TimeManager::alterTime;
    engine.RunSeconds(3.5);
    EXPECT_TRUE(Shown(button.noti)) << "a new day";
    // The new day also resets the stored opened mark, which is kept as text and not as a number.
    EXPECT_EQ(engine::PlayerPrefs::GetString(DailyQuestButton::OPENED_KEY), "false");
}

} // namespace
