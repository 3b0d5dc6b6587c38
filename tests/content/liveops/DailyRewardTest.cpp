// The seven-day login reward on island 1: the start by its quest, the day cells and the closing claims, the
// seventh day's animal, the window's end on the map, the days counted per new date; and the pre-order
// gift: the store's mark and the gift after level 4's level-up popup.
#include "IslandFixture.h"

#include "core/container/Message.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/save/PlayerPrefController.h"
#include "engine/input/InputSimulator.h"
#include "engine/scene/FindObjectsOfType.h"
#include "engine/services/PurchaseStore.h"
#include "engine/services/StandIns.h"
#include "liveops/dailyreward/DailyRewardController.h"
#include "liveops/dailyreward/DailyRewardElement.h"
#include "liveops/dailyreward/DailyRewardPanel.h"
#include "liveops/preorder/IAPSilentProcesser.h"
#include "liveops/preorder/PreorderUI.h"
#include "objects/animals/Animal.h"
#include "progression/DialogController.h"
#include "ui/panels/LevelupUI.h"

#include <string>
#include <vector>

using namespace game;
using engine::PlayerPrefs;

namespace {

// Length of a day in seconds. The tests move the saved start and stamp times back by multiples of
// it instead of moving the clock.
constexpr int32_t kDay = 86400;

// Keeps the index of each OnEarnDailyReward message in the order of arrival, so a test can check
// both which days were claimed and in what order.
class DayRecorder : public IMessageHandle {
public:
    void Handle(const Message& message) override {
        if (message.type == ZelMessageType::OnEarnDailyReward)
            days.push_back(message.Payload<ZelMessageType::OnEarnDailyReward>().index);
    }
    std::vector<int32_t> days;
};

// Runs the island with the event's quest already completed unless a subclass clears questDone. The
// tests then write saved keys and repeat the start-up check, rather than loading the island again
// for each situation.
class DailyRewardTest : public testsupport::IslandFixture {
protected:
    void SetUp() override {
        RunToIsland([this](MapState&) {
            // The quest goes into the completed set inside the callback given to RunToIsland. The
            // fixed id covers the case where the controller's Data has no quest id yet when the
            // callback runs.
            if (questDone)
                DataWrapperQuest::GetAllCompleteQuest().insert(DailyRewardController::Data.questID.empty()
                                                                   ? std::string("q3_01")
                                                                   : DailyRewardController::Data.questID);
            if (prepare) prepare();
        });
        Frames(30);
    }
    // The bus was given the address of a member of this fixture, so the subscription has to end
    // before the recorder is destroyed. The manager can be gone by then, hence the null check.
    ~DailyRewardTest() override {
        if (auto* bus = ManagerContainer::FindManager<MessageManager>())
            bus->RemoveSubscriber(ZelMessageType::OnEarnDailyReward, &recorder);
    }

    // Looks the controller up afresh on each call and records a failure unless exactly one is
    // found.
    static DailyRewardController& Controller() {
        auto all = engine::Engine::Current().FindObjectsOfType<DailyRewardController>(true);
        EXPECT_EQ(all.size(), 1u);
        return *all.front();
    }
    // A button reference that is not set counts as hidden, so callers need no null check of their
    // own.
    static bool ButtonShown() {
        engine::GameObject* button = Controller().btnDailyReward.Get();
        return button != nullptr && button->activeSelf();
    }
    static DailyRewardPanel* Panel() { return DailyRewardPanel::ExistingInstance(); }
    // A panel that does not exist yet counts as not shown, so this can be asked before the popup
    // has ever opened.
    static bool PanelShown() { return Panel() != nullptr && Panel()->IsShown(); }
    // The controller's start-up check again, as at the next map start.
    static void Restart() {
        // The holder is fetched once and kept, so the same object is switched off and on again.
        // This repeats the controller's start-up without reloading the island or touching the
        // saved keys.
        engine::GameObject* holder = Controller().gameObject();
        holder->SetActive(false);
        holder->SetActive(true);
    }
    static int32_t Now() { return TimeManager::UnixTimeNow(); }
    // Days are zero-based indexes. The claim count is overwritten with the size of the list, so
    // one call must name all the claimed days: Claimed({1}) saves the mark of day 1 and a count of
    // 1. Marks of other days are not cleared.
    static void Claimed(std::initializer_list<int> days) {
        for (int day : days)
            PlayerPrefs::SetInt("daily_reward_day" + std::to_string(day), 1);
        PlayerPrefs::SetInt("count_day_got", static_cast<int32_t>(days.size()));
    }
    // The saved keys as the test gives them, then the start-up check as at the next map start.
    static void Given(const std::function<void()>& keys) {
        // The keys must be written before the restart, because the start-up check is what reads
        // them.
        keys();
        Restart();
    }
    // Called after Given, so the recorder sees only the claims made by the test's own steps and
    // nothing from the start-up.
    void Listen() {
        ManagerContainer::FindManager<MessageManager>()->AddSubscriber(ZelMessageType::OnEarnDailyReward,
                                                                       &recorder);
    }

    // SetUp reads questDone and prepare, so a subclass must set them in its constructor. In a test
    // body it would be too late, as the island is already running.
    bool questDone = true;
    std::function<void()> prepare;
    DayRecorder recorder;
};

class DailyRewardStartTest : public DailyRewardTest {
protected:
    // The constructor runs before SetUp, so the island starts with the quest still open and the
    // test can complete it itself.
    DailyRewardStartTest() { questDone = false; }
};

TEST_F(DailyRewardStartTest, TheQuestStartsTheEventOnAnyIslandAndTheStartUpShowsTheButtonOnIslandOneOnly) {
    ASSERT_FALSE(PlayerPrefs::HasKey(DailyRewardController::START_PREF)) << "no event before its quest";
    ASSERT_FALSE(ButtonShown());
    // The quest completed while another island is played.
    PlayerPrefController::SetCurrentMap(2);
    const std::string quest = DailyRewardController::Data.questID;
    // Completion has two parts: the saved set and the message. The set is filled first, so a
    // receiver that looks the quest up while handling the message already finds it completed.
    DataWrapperQuest::GetAllCompleteQuest().insert(quest);
    ManagerContainer::FindManager<MessageManager>()->SendMessage(
        Message::Of<ZelMessageType::OnCompleteQuest>({.id = quest}));
    EXPECT_EQ(PlayerPrefs::GetInt(DailyRewardController::START_PREF, -1), Now());
    // The default of -1 tells a missing key apart from the day 0 expected here; a default of 0
    // would let the check pass with nothing saved.
    EXPECT_EQ(PlayerPrefs::GetInt(DailyRewardController::DAY_PREF, -1), 0);
    EXPECT_TRUE(PanelShown()) << "the popup opens with the start";
    EXPECT_TRUE(Controller().IsCountingDown());
    Panel()->OnClickClose();
    Frames(40);
    // No cell was tapped, so the claim of day 0 can only have come from closing the panel.
    EXPECT_TRUE(DailyRewardElement::IsClaimed(0));

    // At a start-up on island 2 the button stays hidden; on island 1 it shows.
    Restart();
    EXPECT_FALSE(ButtonShown());
    PlayerPrefController::SetCurrentMap(1);
    Restart();
    EXPECT_TRUE(ButtonShown());
}

TEST_F(DailyRewardTest, TheFillUnlocksUpToTheDayAndTheCloseClaimsEveryClaimableCellInOrder) {
    Given([] {
        PlayerPrefs::SetInt(DailyRewardController::START_PREF, TimeManager::UnixTimeNow() - 2 * kDay);
        // A stamp of today keeps the restart from counting another day, so the day index stays at
        // the 2 saved on the next line. With day 1 claimed, days 0 and 2 are claimable and days 3
        // to 6 are still locked.
        PlayerPrefs::SetInt(DailyRewardController::STAMP_PREF, TimeManager::UnixTimeNow());
        PlayerPrefs::SetInt(DailyRewardController::DAY_PREF, 2);
        Claimed({1});
    });
    Listen();
    ASSERT_TRUE(ButtonShown());
    DailyRewardPanel* panel = DailyRewardPanel::Instance();
    panel->Show();
    Frames(40);
    ASSERT_EQ(panel->elements.size(), 7u);
    for (int day = 0; day < 7; ++day) {
        DailyRewardElement* cell = panel->elements[static_cast<std::size_t>(day)].Get();
        const bool claimable = day == 0 || day == 2;
        EXPECT_EQ(cell->button.Get()->interactable(), claimable) << "day " << day;
        EXPECT_EQ(cell->highlight.Get()->activeSelf(), claimable) << "day " << day;
        // The mask belongs to claimed cells only. A locked day shows neither mask nor highlight,
        // and its button does not react.
        EXPECT_EQ(cell->mask.Get()->activeSelf(), day == 1) << "day " << day;
        EXPECT_EQ(static_cast<std::string>(cell->dayText.Get()->text), "Day " + std::to_string(day + 1));
    }
    EXPECT_EQ(static_cast<std::string>(panel->elements[0].Get()->quantity.Get()->text),
              "x" + std::to_string(DailyRewardController::Data.config[0].count));
    // The amount is read before the close, because the close itself pays the rewards; the checks
    // after it compare against this value with no frame in between.
    const int gems = DataWrapperItem::GetItem(DailyRewardController::Data.config[0].id);
    panel->OnClickClose();
    EXPECT_EQ(recorder.days, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(DataWrapperItem::GetItem(DailyRewardController::Data.config[0].id),
              gems + DailyRewardController::Data.config[0].count);
    // One day was claimed beforehand and the close claimed two more: 1 + 2 = 3.
    EXPECT_EQ(PlayerPrefs::GetInt("count_day_got", 0), 3);
    Frames(40);
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(Controller().iconStatus.Get()->activeSelf()) << "nothing left to claim";
}

TEST_F(DailyRewardTest, TheSeventhClaimGivesTheAnimalForPlacementAndEndsTheEventAtOnce) {
    Given([] {
        PlayerPrefs::SetInt(DailyRewardController::START_PREF, TimeManager::UnixTimeNow() - 6 * kDay);
        PlayerPrefs::SetInt(DailyRewardController::STAMP_PREF, TimeManager::UnixTimeNow());
        PlayerPrefs::SetInt(DailyRewardController::DAY_PREF, 6);
        // Six claims are saved, so the tap on the last cell makes the seventh and completes the
        // set.
        Claimed({0, 1, 2, 3, 4, 5});
    });
    ASSERT_TRUE(ButtonShown());
    const int held = DataWrapperItem::GetItem(DailyRewardController::ANIMAL);
    DailyRewardPanel* panel = DailyRewardPanel::Instance();
    panel->Show();
    Frames(40);
    // The cell is tapped directly and the panel stays open, so the checks that follow show that
    // the claim alone ends the event, without waiting for a close or a frame.
    panel->elements[6].Get()->OnClickReward();
    EXPECT_EQ(DataWrapperItem::GetItem(DailyRewardController::ANIMAL), held + 1);
    EXPECT_FALSE(ButtonShown());
    EXPECT_EQ(PlayerPrefs::GetInt(DailyRewardController::COMPLETE_PREF, 0), 1);
    // The running event's keys are removed while COMPLETE_PREF stays, so the finished state no
    // longer depends on the start time or the day count.
    for (const char* key :
         {DailyRewardController::START_PREF, DailyRewardController::DAY_PREF, "count_day_got"})
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    EXPECT_TRUE(DailyRewardElement::IsClaimed(3)) << "the cells' own keys stay";
    Frames(90);
    EXPECT_FALSE(PanelShown());
    int placing = 0;
    // Animals already on the island may be found too, so only those with the reward's id are
    // counted. Exactly one is expected, so a second placement would fail the test.
    for (Animal* animal : engine::Engine::Current().FindObjectsOfType<Animal>(true))
        if (animal->ID() == DailyRewardController::ANIMAL) ++placing;
    EXPECT_EQ(placing, 1) << "the animal is put into placement";

    // Over for good: a later start-up shows nothing.
    Restart();
    EXPECT_FALSE(ButtonShown());
}

TEST_F(DailyRewardTest, TheWindowEndingOnTheMapOpensThePopupOnceAndEndsTheEventThreeSecondsLater) {
    Given([] {
        const int32_t active = DailyRewardController::Data.activeTime;
        // Now minus the window's length plus 3 leaves three seconds of the event. The window
        // therefore runs out while the map is being played, not at the start-up check.
        PlayerPrefs::SetInt(DailyRewardController::START_PREF, TimeManager::UnixTimeNow() - active + 3);
        PlayerPrefs::SetInt(DailyRewardController::STAMP_PREF, TimeManager::UnixTimeNow());
        PlayerPrefs::SetInt(DailyRewardController::DAY_PREF, 1);
        Claimed({0});
    });
    ASSERT_TRUE(ButtonShown());
    ASSERT_FALSE(PanelShown());
    const int energy = DataWrapperItem::GetItem(DailyRewardController::Data.config[1].id);
    // The window closes about 3 s in, so at 4.2 s the popup is up and the event still runs. The
    // end follows 3 s after the popup, and the next wait reaches 7.4 s, which is past it.
    engine.RunSeconds(4.2);
    EXPECT_TRUE(PanelShown()) << "the last unclaimed day is shown";
    EXPECT_TRUE(ButtonShown());
    engine.RunSeconds(3.2);
    EXPECT_FALSE(ButtonShown());
    EXPECT_EQ(PlayerPrefs::GetInt(DailyRewardController::COMPLETE_PREF, 0), 1);
    // The day the player had unlocked and not claimed is granted as the event ends (energy may also have
    // come back by one unit meanwhile).
    const int granted = DataWrapperItem::GetItem(DailyRewardController::Data.config[1].id) - energy;
    EXPECT_GE(granted, DailyRewardController::Data.config[1].count);
    EXPECT_LE(granted, DailyRewardController::Data.config[1].count + 1);
    Panel()->OnClickClose();
    // Another five seconds go by after the close, more than the delay between popup and end, so a
    // second opening would have had time to appear.
    engine.RunSeconds(5);
    EXPECT_FALSE(PanelShown()) << "opened once";
}

TEST_F(DailyRewardTest, ThreeDaysAwayAddOneDayAndAStartCountedFrom2000IsMovedTo1970) {
    Given([] {
        PlayerPrefs::SetInt(DailyRewardController::START_PREF, TimeManager::UnixTimeNow() - 3 * kDay);
        // Start and stamp both lie three days back and the day index is 0. The restart moves the
        // index to 1, not 3: days are counted per visit on a new date, not per day elapsed. The
        // stamp is then brought up to now.
        PlayerPrefs::SetInt(DailyRewardController::STAMP_PREF, TimeManager::UnixTimeNow() - 3 * kDay);
        PlayerPrefs::SetInt(DailyRewardController::DAY_PREF, 0);
    });
    EXPECT_EQ(PlayerPrefs::GetInt(DailyRewardController::DAY_PREF, 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(DailyRewardController::STAMP_PREF, 0), Now());
    engine.RunSeconds(1.5);
    EXPECT_TRUE(PanelShown()) << "the new day's popup";
    // The shift is 946684800 seconds, the span from 1970 to 2000: 800000000 + 946684800 =
    // 1746684800. A time already counted from 1970, like Now() on the next line, must come back
    // unchanged.
    EXPECT_EQ(DailyRewardController::Rebased(800000000), 1746684800);
    EXPECT_EQ(DailyRewardController::Rebased(Now()), Now());
}

class PreorderTest : public DailyRewardTest {
protected:
    // With the reward's quest left open the daily event does not start, so its popup cannot get in
    // the way of the gift and its taps.
    PreorderTest() { questDone = false; }
    // Press and release fall in separate frames, so the input is seen first as held and then as
    // let go. The point is fixed on the screen and aims at no particular button.
    void Tap() {
        engine::InputSimulator::TouchDown({270, 480});
        Frames(1);
        engine::InputSimulator::TouchUp({270, 480});
        Frames(1);
    }
    static bool GiftOpen() {
        PreorderUI* gift = PreorderUI::ExistingInstance();
        return gift != nullptr && gift->IsOpen();
    }
};

TEST_F(PreorderTest, TheStoreDeliveryOfThePreOrderMarksThePlayerAndAnotherProductDoesNot) {
    EXPECT_EQ(IAPSilentProcesser::PreorderProductId(), engine::PurchaseStore::Current().preorderProductId);
    auto processers = engine::Engine::Current().FindObjectsOfType<IAPSilentProcesser>(true);
    ASSERT_EQ(processers.size(), 1u);
    // A different product goes through the same method first, which shows that the mark depends on
    // the product id and not on a purchase as such.
    processers.front()->ProcessPurchase("island.shop_gem_1");
    EXPECT_EQ(PlayerPrefController::isPreorderUser(), 0);
    ASSERT_EQ(engine::StandIns::Apply("store", "preorder", ""), std::nullopt);
    Frames(5);
    EXPECT_EQ(PlayerPrefController::isPreorderUser(), 1);
}

TEST_F(PreorderTest, AtLevelFourTheGiftOpensAfterTheLevelUpTakesOnlyALaterTapAndGivesTheDialogBack) {
    PlayerPrefController::SetisPreorderUser(1);
    engine::GameObject* dialog = DialogController::Instance()->popup.Get();
    ASSERT_NE(dialog, nullptr);
    // The dialog is switched on beforehand so that the gift has something to hide when it opens
    // and to bring back when it closes.
    dialog->SetActive(true);
    // The level is set before the message is sent, because OnLevelUp is sent here without a
    // payload and a receiver has to read the level from the saved data.
    DataWrapperInfo::SetLevel(4);
    ManagerContainer::FindManager<MessageManager>()->SendMessage(Message::Of<ZelMessageType::OnLevelUp>());
    engine.RunSeconds(2.1);
    Tap(); // closes the level-up popup
    engine.RunSeconds(0.5);
    ASSERT_TRUE(GiftOpen());
    EXPECT_FALSE(dialog->activeSelf());
    const int gems = DataWrapperItem::GetItem("ss_001");
    PreorderUI::ExistingInstance()->canClose = true; // past the lock, the window still growing
    Tap();
    EXPECT_TRUE(GiftOpen()) << "a tap while the window grows";
    // The forced flag is taken back, so the next tap tests the time lock alone. That tap comes at
    // 1.5 s and must fail; a further 0.6 s brings the total past the 2 s limit and the third tap
    // counts.
    PreorderUI::ExistingInstance()->canClose = false;
    engine.RunSeconds(1.4); // 1.5 s after opening
    Tap();
    EXPECT_TRUE(GiftOpen()) << "a tap within the first 2 s";
    EXPECT_EQ(DataWrapperItem::GetItem("ss_001"), gems);
    engine.RunSeconds(0.6);
    Tap();
    // Three taps were made on the gift, yet exactly 100 is added, so the two refused ones paid
    // nothing.
    EXPECT_EQ(DataWrapperItem::GetItem("ss_001"), gems + 100);
    engine.RunSeconds(0.7);
    EXPECT_FALSE(GiftOpen());
    EXPECT_TRUE(dialog->activeSelf()) << "the story dialog comes back";
    EXPECT_EQ(PlayerPrefs::GetInt(PreorderUI::TAKEN_PREF, 0), 1);
    EXPECT_FALSE(PreorderUI::IsGiftOwed()) << "given once";
}

class OwedGiftTest : public PreorderTest {
protected:
    OwedGiftTest() {
        // The mark and the level are in place before the map starts and no OnLevelUp is sent, so
        // only the start-up check can open the gift.
        prepare = [] {
            PlayerPrefController::SetisPreorderUser(1);
            DataWrapperInfo::SetLevel(6);
        };
    }
};

TEST_F(OwedGiftTest, AGiftStillOwedAtLevelFourOrAboveOpensAtTheNextMapStart) {
    // Long enough for the gift to open and for its 2 s lock to pass, since the single tap below
    // has to take it.
    engine.RunSeconds(8);
    ASSERT_TRUE(GiftOpen());
    const int gems = DataWrapperItem::GetItem("ss_001");
    Tap();
    engine.RunSeconds(1);
    EXPECT_EQ(DataWrapperItem::GetItem("ss_001"), gems + 100);
    EXPECT_FALSE(PreorderUI::IsGiftOwed());
}

} // namespace
