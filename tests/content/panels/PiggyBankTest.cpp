// The piggy bank on island 1: its rounding, the unlock by quest, the fill up to the target with the count-up
// and the offer opening by itself, the full state with and without a life time, the emptying by purchase and
// the cooldown, also across a restart, and a pack without a target.
#include "IslandFixture.h"

#include "data/accessors/offers/DataWrapperPiggy.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "engine/scene/FindObjectsOfType.h"
#include "engine/services/CloudAnalytics.h"
#include "engine/services/CloudRemoteConfig.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Button.h"
#include "liveops/piggy/PiggyController.h"
#include "liveops/piggy/PiggyPanel.h"
#include "liveops/purchases/CustomPack.h"
#include "liveops/purchases/IAPPackController.h"
#include "platform/FirebaseServiceController.h"

#include <gtest/gtest.h>

#include <string>

using namespace game;

namespace {

// Turns spent gems and energy into piggy gems and follows the bank through filling, the offer, its
// emptying and its return. Ready seeds the save before the controller reads it, sets the clock to
// noon and clears the analytics, so the counts start from a known state. Progress and time stamps
// live in the save behind DataWrapperPiggy, while target, lifeTime and cooldown are fields of the
// controller. Tests that change the save call Restart to have it read again, and set those fields
// by hand afterwards.
constexpr int32_t kNoon = 1767268800; // 2026-01-01T12:00:00Z

std::string TextOf(const engine::WeakRef<engine::Text>& text) {
    return text.Get() ? static_cast<const std::string&>(text.Get()->text) : std::string("<none>");
}
// A missing part counts as not shown, so only a true result proves that the reference is set.
bool Shown(const engine::WeakRef<engine::GameObject>& part) {
    return part.Get() != nullptr && part.Get()->activeInHierarchy();
}

// The quotient is rounded with halves going to the even neighbour and then raised to at least 1.
// At a rate of 2, 5 spent is 2.5 and gives 2, 7 is 3.5 and gives 4, and 1 is 0.5, which rounds to
// 0 and is lifted to 1. The same floor answers a negative spending.
TEST(PiggyReward, GemsAndEnergyRoundHalvesToEvenAndGiveAtLeastOne) {
    struct Case {
        float rate;
        int spent;
        int piggyGems;
    };
    // The rate of 10 meets the same ties: 25 is 2.5 and gives 2, 35 is 3.5 and gives 4. 149 is
    // 14.9, no tie, and gives 15.
    const Case cases[] = {
        {2, 1, 1},   {2, 3, 2},   {2, 5, 2},  {2, 7, 4},     {2, 9, 4},  {2, 100, 50}, {10, 5, 1},
        {10, 25, 2}, {10, 35, 4}, {10, 1, 1}, {10, 149, 15}, {2, -4, 1}, {0, 20, 1}, // a broken rate still
                                                                                     // gives the least, never
                                                                                     // an endless fill
    };
    for (const Case& c : cases)
        EXPECT_EQ(PiggyController::CalculateReward(c.rate, c.spent), c.piggyGems)
            << c.spent << " spent at a rate of " << c.rate;
}

class PiggyBankTest : public testsupport::IslandFixture {
protected:
    // Island 1 with the piggy's quest done (or not) and `progress` piggy gems saved.
    void Ready(bool unlocked, int progress = 0) {
        // The lambda's values are in the save by the time the controller first activates, so a
        // test that passes a progress sees it without a Restart. 5000 of each currency covers all
        // the spending in these tests.
        RunToIsland([unlocked, progress](MapState&) {
            if (unlocked) DataWrapperQuest::GetAllCompleteQuest().insert("q5_01");
            DataWrapperPiggy::SetPiggyProgress(progress);
            DataWrapperItem::SetGem(5000);
            DataWrapperItem::SetEnergy(5000);
        });
        engine.RunSeconds(1);
        SetNow(kNoon);
        // Cleared last, so that Events counts only what the test itself causes and nothing from
        // the boot.
        engine::CloudAnalytics::Current().Clear();
    }
    // The setting from the remote value, taken by the controller when it is next activated.
    void RemoteSetting(const std::string& json) {
        auto& remote = engine::CloudRemoteConfig::Current();
        remote.SetServerValue("piggy_bank", json);
        remote.FetchAsync(0, {});
        remote.ActivateAsync({});
        Frames(2);
        FirebaseServiceController* firebase = FirebaseServiceController::Instance();
        // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
        ASSERT_NE(firebase, nullptr);
        firebase->isTestMode = false;
        firebase->hasCompleteInitFirebase = true;
    }
    // The clock runs on from the value set here. In the restart test, 9 and then 2 more seconds of
    // play carry it past the end of a cooldown.
    static void SetNow(int32_t now) {
        TimeManager::unixTimeNow = now;
        TimeManager::alterTime = 0;
    }
    // Inactive objects are searched too, because Restart looks the controller up again right after
    // switching it off. The EXPECT does not stop the test, but at(0) throws on an empty result
    // instead of reading past its end.
    PiggyController& Piggy() {
        auto found = engine.FindObjectsOfType<PiggyController>(true);
        EXPECT_EQ(found.size(), 1u);
        return *found.at(0);
    }
    // A new activation of the controller, as at the next map load.
    void Restart() {
        // The same object is switched off and on, so a reference taken before stays valid. The
        // setting is taken again on activation, which is why tests write lifeTime and cooldown
        // after this call.
        Piggy().gameObject()->SetActive(false);
        Piggy().gameObject()->SetActive(true);
        Frames(1);
    }
    // Announces a spending without touching the inventory, so a test can report an amount of 0 or
    // an item the player does not hold.
    void Spend(const std::string& id, int amount) {
        ManagerContainer::FindManager<MessageManager>()->SendMessage(
            Message::Of<ZelMessageType::OnConsumeItem>({id, amount}));
    }
    static std::size_t Events(const std::string& name) {
        return engine::CloudAnalytics::Current().EventsNamed(name).size();
    }
    // A panel that does not exist yet counts as closed.
    static bool PanelOpen() {
        PiggyPanel* panel = PiggyPanel::ExistingInstance();
        return panel != nullptr && panel->gameObject()->activeSelf();
    }
    // Presses the offer's own purchase button, so the panel must have been opened before. Eight
    // frames leave room for the store's answer and for the grant, which follows a few frames after
    // it.
    void Buy() {
        PiggyPanel* panel = PiggyPanel::ExistingInstance();
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->buyIAPBtn.Get(), nullptr);
        panel->buyIAPBtn.Get()->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
        Frames(8);
    }
};

TEST_F(PiggyBankTest, LockedUntilItsQuestThenEveryGemOrEnergySpendingFillsIt) {
    Ready(false);
    PiggyController& piggy = Piggy();
    EXPECT_FALSE(piggy.IsShown());
    // These 7 gems would be worth 4 piggy gems if the piggy were unlocked.
    DataWrapperItem::RemoveItem("ss_001", 7);
    EXPECT_EQ(DataWrapperPiggy::PiggyProgress(), 0) << "nothing while locked";
    ManagerContainer::FindManager<MessageManager>()->SendMessage(
        Message::Of<ZelMessageType::OnCompleteQuest>({"q2_01"}));
    EXPECT_FALSE(piggy.IsShown()) << "another quest";
    ManagerContainer::FindManager<MessageManager>()->SendMessage(
        Message::Of<ZelMessageType::OnCompleteQuest>({"q5_01"}));
    ASSERT_TRUE(piggy.IsShown());
    EXPECT_TRUE(Shown(piggy.notiIcon)) << "the red dot greets the unlock";
    // The target is the first amount of the pack, read here from the pack data so that the test
    // follows a change of that number.
    const int target =
        ManagerContainer::FindManager<IAPPackController>()->GetPackByName("piggy_bank")->amounts.front();
    EXPECT_EQ(piggy.target, target);
    EXPECT_EQ(TextOf(piggy.progressText), "0/" + std::to_string(target));
    EXPECT_EQ(TextOf(piggy.saleText), "300%");

    // Gems at 2 a piggy gem (the spending's own message), energy at 10.
    DataWrapperItem::RemoveItem("ss_001", 1);
    DataWrapperItem::RemoveItem("ss_001", 3);
    DataWrapperItem::RemoveItem("ss_001", 5);
    DataWrapperItem::RemoveItem("ss_001", 7);
    // Rounding happens per spending: 1, 3, 5 and 7 gems give 1, 2, 2 and 4, together 9, while 16
    // gems spent at once would give 8.
    EXPECT_EQ(DataWrapperPiggy::PiggyProgress(), 1 + 2 + 2 + 4);
    DataWrapperItem::RemoveItem("ss_000", 25);
    // 25 energy at 10 is 2.5 and rounds to 2, which takes 9 to 11.
    EXPECT_EQ(DataWrapperPiggy::PiggyProgress(), 11);
    // A count of 0 has to be stopped before the conversion, since the floor of 1 would otherwise
    // turn it into a piggy gem.
    Spend("ss_001", 0);
    Spend("m_01", 40);
    Spend("ss_003", 40);
    EXPECT_EQ(DataWrapperPiggy::PiggyProgress(), 11) << "a count of 0 and other items add nothing";

    // A language change keeps the figures while filling.
    ManagerContainer::FindManager<MessageManager>()->SendMessage(
        Message::Of<ZelMessageType::OnChangeLanguage>());
    EXPECT_EQ(TextOf(piggy.progressText), "11/" + std::to_string(target));

    // At a later start the setting's quest decides, here one the player has not done; during play the
    // piggy's own quest unlocks it whatever the setting names.
    RemoteSetting(
        R"({"questId": "q9_01", "saleRate": 300, "energyRate": 10, "gemRate": 2, "lifeTime": 0, "cooldownTime": 0})");
    Restart();
    EXPECT_FALSE(Piggy().IsShown());
    ManagerContainer::FindManager<MessageManager>()->SendMessage(
        Message::Of<ZelMessageType::OnCompleteQuest>({"q5_01"}));
    EXPECT_TRUE(Piggy().IsShown());
    Restart();
    // The unlock by message held only until this activation, which goes by the setting's q9_01
    // again, a quest not yet among the completed ones.
    EXPECT_FALSE(Piggy().IsShown());
    DataWrapperQuest::GetAllCompleteQuest().insert("q9_01");
    Restart();
    EXPECT_TRUE(Piggy().IsShown());
    // The 11 gems outlast the time spent locked, because locking only hides the piggy and leaves
    // its progress in the save.
    EXPECT_EQ(TextOf(Piggy().progressText), "11/" + std::to_string(target));
}

// 30 piggy gems at a tenth of a second each take 3 s after the 1 s delay, so the label moves
// between second 1 and second 4. The checks fall at 0.95, 2.5, 3.95 and 4.05 s, close on either
// side of both ends.
TEST_F(PiggyBankTest, TheCountUpStartsASecondLaterAndTakesATenthOfASecondAGemUpToThree) {
    Ready(true, 10);
    PiggyController& piggy = Piggy();
    ASSERT_TRUE(piggy.IsShown());
    const std::string of = "/" + std::to_string(piggy.target);
    EXPECT_EQ(TextOf(piggy.progressText), "10" + of);
    DataWrapperItem::RemoveItem("ss_001", 60); // 30 piggy gems
    // The save has the new progress at once; only the label lags behind.
    EXPECT_EQ(DataWrapperPiggy::PiggyProgress(), 40);
    engine.RunSeconds(0.95);
    EXPECT_EQ(TextOf(piggy.progressText), "10" + of) << "not before a second";
    engine.RunSeconds(1.55);
    const std::string middle = TextOf(piggy.progressText);
    EXPECT_NE(middle, "10" + of);
    EXPECT_NE(middle, "40" + of) << "30 gems take 3 s";
    engine.RunSeconds(1.45);
    EXPECT_NE(TextOf(piggy.progressText), "40" + of) << "not before 4 s";
    engine.RunSeconds(0.1);
    EXPECT_EQ(TextOf(piggy.progressText), "40" + of);

    DataWrapperItem::RemoveItem("ss_001", 10); // 5 piggy gems: half a second
    // The delay of 1 s and the half second of counting end at 1.5 s, so the checks stand at 1.35
    // and 1.55 s.
    engine.RunSeconds(1.35);
    EXPECT_NE(TextOf(piggy.progressText), "45" + of);
    engine.RunSeconds(0.2);
    EXPECT_EQ(TextOf(piggy.progressText), "45" + of);
    EXPECT_FALSE(PanelOpen());
}

TEST_F(PiggyBankTest, TheFillStopsAtTheTargetOpensTheOfferAndLogsTheFirstFullOnce) {
    Ready(true);
    PiggyController& piggy = Piggy();
    const int target = piggy.target;
    DataWrapperPiggy::SetPiggyProgress(target - 2);
    Restart();
    // Set after the Restart, which would take the setting's value again. 0 means that a full piggy
    // does not expire.
    piggy.lifeTime = 0;
    DataWrapperItem::RemoveItem("ss_001", 20); // 10 piggy gems, 2 of them fit
    EXPECT_EQ(DataWrapperPiggy::PiggyProgress(), target);
    EXPECT_EQ(DataWrapperPiggy::GetPiggyFullTimeStamp(), kNoon);
    EXPECT_EQ(Events("piggybank_full_firsttime"), 1u);
    // Two gems take 0.2 s after the 1 s delay, so the count-up is over at about 1.2 s.
    engine.RunSeconds(1.5);
    EXPECT_TRUE(PanelOpen()) << "the count-up reaching the target opens the offer";
    EXPECT_TRUE(Shown(piggy.highlight));
    EXPECT_TRUE(Shown(piggy.notiIcon));
    PiggyPanel* panel = PiggyPanel::ExistingInstance();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(Shown(panel->tutPanel)) << "the first opening shows the tutorial";
    EXPECT_FALSE(Shown(panel->closeTut));
    // The way out of the tutorial appears with a delay. It is still missing shortly after the
    // opening and is there 1.25 s later, together with the captions.
    engine.RunSeconds(1.25);
    EXPECT_TRUE(Shown(panel->closeTut));
    for (const auto& caption : panel->texts)
        EXPECT_TRUE(Shown(caption));
    panel->CloseTut();
    EXPECT_TRUE(Shown(panel->popup));
    EXPECT_TRUE(Shown(panel->enableBtn));
    EXPECT_FALSE(Shown(panel->disableBtn));
    EXPECT_FALSE(Shown(panel->countdown)) << "no life time";
    EXPECT_EQ(TextOf(panel->gemRewardText), std::to_string(target));
    EXPECT_EQ(TextOf(panel->saleText), "300% Value");
    EXPECT_EQ(TextOf(panel->progressText), "Max");

    // Spending on a full piggy must not renew the time stamp, because a life time is measured from
    // it, nor log the event a second time.
    DataWrapperItem::RemoveItem("ss_001", 20);
    DataWrapperItem::RemoveItem("ss_000", 50);
    EXPECT_EQ(DataWrapperPiggy::PiggyProgress(), target) << "it stays at the target";
    EXPECT_EQ(DataWrapperPiggy::GetPiggyFullTimeStamp(), kNoon);
    EXPECT_EQ(Events("piggybank_full_firsttime"), 1u) << "once per installation";
    EXPECT_TRUE(piggy.isPiggyMax);

    // Without a life time it never expires; the label stays through a language change.
    SetNow(kNoon + 10 * 86400);
    // Two seconds of play give an expiry check the chance to run against the moved clock.
    engine.RunSeconds(2);
    EXPECT_EQ(DataWrapperPiggy::PiggyProgress(), target);
    ManagerContainer::FindManager<MessageManager>()->SendMessage(
        Message::Of<ZelMessageType::OnChangeLanguage>());
    EXPECT_EQ(TextOf(piggy.progressText), "Max");
}

TEST_F(PiggyBankTest, WithALifeTimeItEmptiesAnHourAfterItFilledAndTheOpenOfferCloses) {
    Ready(true);
    PiggyController& piggy = Piggy();
    DataWrapperPiggy::SetPiggyProgress(piggy.target - 1);
    // With the tutorial marked as seen, the offer opens straight on its popup, where the countdown
    // is.
    DataWrapperPiggy::SetHasShowTut(true);
    Restart();
    piggy.lifeTime = 3600;
    piggy.cooldown = 600;
    DataWrapperItem::RemoveItem("ss_001", 2);
    engine.RunSeconds(1.5);
    ASSERT_TRUE(PanelOpen());
    PiggyPanel* panel = PiggyPanel::ExistingInstance();
    EXPECT_TRUE(Shown(panel->countdown));
    EXPECT_EQ(TextOf(piggy.progressText).substr(0, 4), "00h ") << TextOf(piggy.progressText);
    // Only the first six characters are compared, "00h " and the two after it. The rest changes
    // faster and could differ between two labels written at different moments.
    EXPECT_EQ(TextOf(piggy.progressText).substr(0, 6), TextOf(panel->countdownTime).substr(0, 6));

    SetNow(kNoon + 3590);
    engine.RunSeconds(2);
    EXPECT_EQ(DataWrapperPiggy::PiggyProgress(), piggy.target) << "ten seconds left";
    SetNow(kNoon + 3600);
    // The clock now stands exactly at the end of the life time, 3600 s after the fill, and the
    // extra seconds let the controller notice.
    engine.RunSeconds(2.2);
    EXPECT_EQ(DataWrapperPiggy::PiggyProgress(), 0);
    EXPECT_EQ(DataWrapperPiggy::GetPiggyFullTimeStamp(), 0);
    // At least, not equal, because the clock ran on before the piggy was emptied.
    EXPECT_GE(DataWrapperPiggy::GetPiggyHideTimeStamp(), kNoon + 3600);
    EXPECT_FALSE(piggy.IsShown());
    // The panel needs a moment to close, so it is checked only after another 0.6 s.
    engine.RunSeconds(0.6);
    EXPECT_FALSE(PanelOpen()) << "the offer closed with it";
}

TEST_F(PiggyBankTest, OpeningsThenOnePurchaseEmptyItOnceAndItComesBackAfterItsCooldownToTheSameTarget) {
    Ready(true);
    PiggyController& piggy = Piggy();
    const int target = piggy.target;
    DataWrapperPiggy::SetPiggyProgress(target);
    DataWrapperPiggy::SetHasShowTut(true);
    Restart();
    piggy.lifeTime = 0;
    // Ten minutes of cooldown wait out across a restart in the next test; here a short one.
    piggy.cooldown = 5;
    // Opening the offer twice in a row and once more later must not make one press of the button
    // buy more than once. The gem count and the success event below would both show it.
    piggy.ShowPanel();
    piggy.ShowPanel();
    engine.RunSeconds(0.6);
    piggy.ShowPanel();
    engine.RunSeconds(0.6);
    const int gems = DataWrapperItem::Gem();
    Buy();
    EXPECT_EQ(DataWrapperItem::Gem(), gems + target) << "the pack grants its gems once";
    EXPECT_EQ(DataWrapperPiggy::PiggyProgress(), 0);
    const int32_t hidden = DataWrapperPiggy::GetPiggyHideTimeStamp();
    // A hide stamp of 0 stands for a piggy that is not hidden, as the check after its return
    // shows.
    EXPECT_NE(hidden, 0);
    EXPECT_EQ(Events("track_buy_piggybank_success"), 1u);
    EXPECT_FALSE(piggy.IsShown());
    engine.RunSeconds(0.6);
    EXPECT_FALSE(PanelOpen());
    DataWrapperItem::RemoveItem("ss_001", 10);
    EXPECT_EQ(DataWrapperPiggy::PiggyProgress(), 0) << "no filling while hidden";

    // About 4.2 s have passed since the purchase after this run and 5.2 s after the next, on
    // either side of the 5 s cooldown.
    engine.RunSeconds(3.5);
    EXPECT_FALSE(piggy.IsShown());
    engine.RunSeconds(1);
    ASSERT_TRUE(piggy.IsShown()) << "back after its cooldown";
    EXPECT_EQ(DataWrapperPiggy::GetPiggyHideTimeStamp(), 0);
    EXPECT_EQ(piggy.target, target) << "towards the same target";
    EXPECT_EQ(TextOf(piggy.progressText), "0/" + std::to_string(target));
    DataWrapperItem::RemoveItem("ss_001", 10);
    // 10 gems at 2 give 5, so the filling starts again from an empty piggy.
    EXPECT_EQ(DataWrapperPiggy::PiggyProgress(), 5);
}

TEST_F(PiggyBankTest, AHiddenPiggyWaitsOutItsCooldownAcrossARestartAndZeroBringsItBackAtOnce) {
    Ready(true);
    RemoteSetting(
        R"({"questId": "q5_01", "saleRate": 250, "energyRate": 10, "gemRate": 2, "lifeTime": 0, "cooldownTime": 600})");
    // Hidden 590 s ago with a cooldown of 600 s leaves 10 s. After 9 s it is still away, after 11
    // s it is back.
    DataWrapperPiggy::SetPiggyHideTimeStamp(kNoon - 590);
    Restart();
    PiggyController& piggy = Piggy();
    EXPECT_EQ(piggy.cooldown, 600);
    EXPECT_FALSE(piggy.IsShown());
    DataWrapperItem::RemoveItem("ss_001", 10);
    EXPECT_EQ(DataWrapperPiggy::PiggyProgress(), 0);
    engine.RunSeconds(9);
    EXPECT_FALSE(piggy.IsShown());
    engine.RunSeconds(2);
    EXPECT_TRUE(piggy.IsShown());
    EXPECT_EQ(TextOf(piggy.saleText), "250%");

    piggy.cooldown = 0;
    DataWrapperPiggy::SetPiggyProgress(piggy.target);
    // With a cooldown of 0 the reset empties the piggy and shows it again within the same call, so
    // no frame has to run before the checks.
    piggy.ResetPiggy();
    EXPECT_TRUE(piggy.IsShown()) << "no cooldown: back at once";
    EXPECT_EQ(DataWrapperPiggy::PiggyProgress(), 0);
    EXPECT_EQ(DataWrapperPiggy::GetPiggyHideTimeStamp(), 0);
}

TEST_F(PiggyBankTest, APackWithoutAmountsKeepsThePiggyLocked) {
    Ready(true);
    auto* packs = ManagerContainer::FindManager<IAPPackController>();
    // The loop takes references, so the controller's own list is changed and not a copy.
    for (Pack& pack : packs->packs.packs)
        if (pack.name == "piggy_bank") pack.amounts.clear();
    DataWrapperPiggy::SetPiggyProgress(0);
    // A record that never had a target.
    DataController* data = ManagerContainer::FindManager<DataController>();
    ASSERT_NE(data, nullptr);
    // The activation in Ready still had the pack's amounts, so the saved target is cleared by hand
    // along with them.
    data->gameData()->piggyBankState.target = 0;
    Restart();
    EXPECT_FALSE(Piggy().IsShown());
    // At least one, because the error may be logged at more than one activation.
    EXPECT_GE(log.Count(engine::LogLevel::Error, "gives it no target"), 1);
    DataWrapperItem::RemoveItem("ss_001", 10);
    EXPECT_EQ(DataWrapperPiggy::PiggyProgress(), 0);
}

} // namespace
