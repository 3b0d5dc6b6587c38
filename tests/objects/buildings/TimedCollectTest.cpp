// The timed-collect rule shared by the timed rewards: time left, skip price, countdown texts and the paid
// skip with its shortfall path.
#include "objects/buildings/TimedCollect.h"
#include "core/text/GameUtils.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/save/PlayerPrefController.h"
#include "engine/services/CloudAnalytics.h"
#include "engine/ui/canvas/Text.h"
#include "ui/InterfaceFixture.h"

#include <climits>

using namespace game;

namespace {

// Checks the rule in two layers. The first tests call plain functions on numbers, with no game
// running: the time left, the price and the text each follow from a few integers. The later tests
// boot the interface and load an island, because the display and the paid skip also reach the gem
// balance, the analytics events and the stored purchase demand.
TEST(TimedCollectRule, TimeLeftIsStartPlusDurationMinusNowAndWrapsLikeTheStamps) {
    EXPECT_EQ(TimedCollect::TimeLeft(1000, 600, 1000), 600);
    EXPECT_EQ(TimedCollect::TimeLeft(1000, 600, 1600), 0);
    // Not held at 0: a negative result says how long ago the time ran out, and the price and the
    // text deal with it themselves.
    EXPECT_EQ(TimedCollect::TimeLeft(1000, 600, 1601), -1);
    // Never taken (stamp 0): long past.
    EXPECT_LT(TimedCollect::TimeLeft(0, 21600, 1767225600), 0);
    // A corrupt stamp at the limit wraps instead of overflowing.
    EXPECT_EQ(TimedCollect::TimeLeft(INT_MAX, 1, 0), INT_MIN);
}

TEST(TimedCollectRule, TheSkipIsFreeUpToThirtySecondsThenOneGemPerStartedFiveMinutes) {
    struct Case {
        int32_t left;
        int price;
    };
    // The pairs sit on both sides of each step: 30 is still free and 31 costs a gem, 300 costs one
    // and 301 two. Beyond the free range the price is the time divided by 300, rounded up, so
    // 21600 gives 72.
    for (const Case c : {Case{-5, 0}, Case{0, 0}, Case{30, 0}, Case{31, 1}, Case{300, 1}, Case{301, 2},
                         Case{600, 2}, Case{21600, 72}}) {
        EXPECT_EQ(TimedCollect::SkipPrice(c.left), c.price) << "L = " << c.left;
        EXPECT_EQ(TimedCollect::IsFreeSkip(c.left), c.price == 0) << "L = " << c.left;
    }
}

TEST(TimedCollectRule, CountdownTextsByHoursMinutesAndSeconds) {
    struct Case {
        int32_t left;
        const char* text;
    };
    // A larger unit starts only past its full value, so 60 stays "60s" and 3600 stays "60m00s".
    // With hours shown the seconds are dropped, not rounded: 86399 is 23 h, 59 min and 59 s and
    // gives "23h59m".
    for (const Case c : {Case{21600, "6h00m"}, Case{3601, "1h00m"}, Case{3600, "60m00s"},
                         Case{3599, "59m59s"}, Case{61, "1m01s"}, Case{60, "60s"}, Case{7, "7s"},
                         Case{1, "1s"}, Case{0, "0s"}, Case{-3, "0s"}, Case{86399, "23h59m"}}) {
        EXPECT_EQ(TimedCollect::CountDownText(c.left), c.text) << "L = " << c.left;
    }
}

class TimedCollectTest : public testsupport::InterfaceFixture {
protected:
    TimedCollectTest() {
        Boot();
        LoadIsland({});
        // A known starting value, so that a test can tell whether the shortfall path has changed
        // it.
        PlayerPrefController::SetDemandIAP("default");
        // Drops events logged during boot and loading, which would otherwise be counted.
        engine::CloudAnalytics::Current().Clear();
    }
    static std::size_t GemSpends() {
        return engine::CloudAnalytics::Current().EventsNamed("spend_gem_map_1").size();
    }
};

TEST_F(TimedCollectTest, TheDisplayShowsThePriceWithItsIconOrFreeFromThirtySecondsDown) {
    auto* icon = engine::GameObject::Create("IconGem");
    auto* gem = engine::GameObject::Create("TextGem")->AddComponent<engine::Text>();
    auto* count = engine::GameObject::Create("TextCountDown")->AddComponent<engine::Text>();
    TimedCollect::Refresh(301, icon, gem, count);
    EXPECT_TRUE(icon->activeSelf());
    EXPECT_EQ(std::string(gem->text), "2");
    EXPECT_EQ(std::string(count->text), "5m01s");
    // 30 s is the longest time that is still free, so the icon goes and a translated word takes
    // the place of the price.
    TimedCollect::Refresh(30, icon, gem, count);
    EXPECT_FALSE(icon->activeSelf());
    EXPECT_EQ(std::string(gem->text), GameUtils::GetTranslateText("Free"));
    EXPECT_EQ(std::string(count->text), "30s");
    // Parts a display lacks are skipped.
    TimedCollect::Refresh(31, nullptr, nullptr, count);
    EXPECT_EQ(std::string(count->text), "31s");
}

TEST_F(TimedCollectTest, AFreeSkipPaysNothingLogsNothingAndDemandsNothing) {
    DataWrapperItem::SetGem(5);
    // The balance of 5 would cover a price, so the unchanged gems show that the skip was free and
    // not merely unaffordable.
    EXPECT_EQ(TimedCollect::PaySkip(30, "reduce_time_b_99"), TimedCollect::SkipPayment::Free);
    EXPECT_EQ(DataWrapperItem::Gem(), 5);
    EXPECT_EQ(GemSpends(), 0u);
    EXPECT_EQ(PlayerPrefController::DemandIAP(), "default");
}

TEST_F(TimedCollectTest, ExactlyThePriceIsPaidAndLoggedOneGemShortOpensTheGemOffer) {
    // 21600 s left: 72 gems.
    DataWrapperItem::SetGem(72);
    // A balance equal to the price is enough and ends at 0.
    EXPECT_EQ(TimedCollect::PaySkip(21600, "reduce_time_b_99"), TimedCollect::SkipPayment::Paid);
    EXPECT_EQ(DataWrapperItem::Gem(), 0);
    ASSERT_EQ(GemSpends(), 1u);
    EXPECT_EQ(engine::CloudAnalytics::Current().EventsNamed("spend_gem_map_1")[0].Text("value"), "72");
    EXPECT_EQ(PlayerPrefController::DemandIAP(), "default");

    // Events and log are emptied so that the checks below see only the second attempt.
    engine::CloudAnalytics::Current().Clear();
    log.Clear();
    // One gem below the price of 72: the payment is refused as a whole and no part of the balance
    // is used.
    DataWrapperItem::SetGem(71);
    EXPECT_EQ(TimedCollect::PaySkip(21600, "reduce_time_b_99"), TimedCollect::SkipPayment::NotEnoughGems);
    EXPECT_EQ(DataWrapperItem::Gem(), 71) << "nothing is taken";
    EXPECT_EQ(GemSpends(), 0u);
    EXPECT_EQ(PlayerPrefController::DemandIAP(), "finish_time");
    EXPECT_TRUE(log.Contains("gem shortfall")) << "the gem shortfall path ran";
}

} // namespace
