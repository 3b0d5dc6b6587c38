// Analytics events: the typed operations' parameters in order, the stamps, routing, counters, durations.
#include "ClientFixture.h"

#include "gameservices/analytics/VornAnalytics.h"
#include "gameservices/duration/VornLevelMiniGameDuration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace vorntest {
namespace {

using namespace Vorn;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// The constructor makes the client and runs one frame, so a test body can log at once through the
// static VornAnalytics calls. The tests then read what was queued by draining the client's two
// queues.
class VornAnalyticsTest : public ClientFixture {
protected:
    VornAnalyticsTest() {
        client = MakeClient();
        Frames(1);
    }

    // What waits in each queue, oldest first (taken out).
    std::vector<EventItem> Batch() { return client->Queues().requestQueue.PopAll(); }
    // PopAll empties the queue, so a second read returns just the events logged since the first.
    // Tests rely on this to drop events they don't care about.
    std::vector<EventItem> SendNow() { return client->Queues().requestQueueSendNowBackgroundThread.PopAll(); }

    // The parameters after the two stamps.
    static Pairs Body(const EventItem& item) {
        // Slots 0 and 1 hold utcTime and sdkVersion, so copying starts at index 2. Order and
        // repeated names are kept, which lets a plain comparison of Pairs check the order too. An
        // item with two parameters gives an empty list.
        Pairs out;
        const auto& parameters = *item.parameters;
        for (std::size_t i = 2; i < parameters.size(); ++i)
            out.emplace_back(parameters[i].name, parameters[i].value);
        return out;
    }
    // The "duration" of the only batch event.
    std::string OnlyDuration() {
        // Reading drains the batch queue, so call this once per logged event. With any count other
        // than one it returns text such as "<2 events>", so the failed comparison shows the count
        // and events[0] is not touched on an empty list.
        auto events = Batch();
        return events.size() == 1 ? Value(events[0], "duration")
                                  : "<" + std::to_string(events.size()) + " events>";
    }

    VornCore* client = nullptr;
};

TEST_F(VornAnalyticsTest, TypedOperationsSendTheirParametersInTheEventsOrder) {
    // One row is one call: log makes it, sendNow names the queue the event must land in, and body
    // lists the parameters after the stamps in their exact order.
    struct Case {
        const char* what;
        std::function<void()> log;
        const char* eventName;
        bool sendNow;
        Pairs body;
    };
    // Argument order and event order differ. LevelLog takes group, user type, subgroup ("g", "u",
    // "s"), while the event lists group, subGroup, userType. The one-letter values are distinct so
    // that swapped arguments show up as a mismatch.
    const std::vector<Case> cases = {
        {"level",
         [] { VornAnalytics::LevelLog("5", LevelTrackingStatus::win, 42, "g", "u", "s"); },
         "level_log",
         false,
         {{"currentLevel", "5"},
          {"levelStatus", "win"},
          {"duration", "42"},
          {"group", "g"},
          {"subGroup", "s"},
          {"userType", "u"}}},
        {"mini-game level",
         [] {
             // The main level is the last argument, "12", but the second parameter of the event.
             // The level "3" goes out as levelName, not as currentLevel as in the plain level
             // event.
             VornAnalytics::LevelLogForMiniGame("fish", "3", LevelTrackingStatus::lose, 7, "g", "u", "s",
                                                "12");
         },
         "level_log_for_mini_game",
         false,
         {{"gameName", "fish"},
          {"mainLevel", "12"},
          {"levelName", "3"},
          {"levelStatus", "lose"},
          {"duration", "7"},
          {"group", "g"},
          {"subGroup", "s"},
          {"userType", "u"}}},
        {"task",
         [] { VornAnalytics::TaskQuestLog("9", "bake", 2, TaskQuestStatus::candone, 11, "g", "u", "s"); },
         "task_quest_log",
         false,
         {{"targetLevel", "9"},
          {"taskName", "bake"},
          {"taskPriority", "2"},
          {"status", "candone"},
          {"duration", "11"},
          {"group", "g"},
          {"subGroup", "s"},
          {"userType", "u"}}},
        {"impression by enumerations",
         [] {
             // Here the enumerations are sent by name, "Applovin" and "interstitial". The ad
             // action rows below send theirs as numbers, so interstitial becomes "1" there.
             VornAnalytics::AdImpressionLog("9", AdPlatform::Applovin, "mediation", AdType::interstitial,
                                            0.25, "g", "u", "s");
         },
         "ad_impression_log",
         false,
         {{"targetLevel", "9"},
          {"adPlatform", "Applovin"},
          {"adSource", "mediation"},
          {"adType", "interstitial"},
          {"value", "0.25"},
          {"group", "g"},
          {"subGroup", "s"},
          {"userType", "u"}}},
        {"impression by texts",
         [] { VornAnalytics::AdImpressionLog("9", "max", "src", "banner", 1e-05, "g", "u", "s"); },
         "ad_impression_log",
         false,
         {{"targetLevel", "9"},
          {"adPlatform", "max"},
          {"adSource", "src"},
          {"adType", "banner"},
          {"value", "1E-05"},
          {"group", "g"},
          {"subGroup", "s"},
          {"userType", "u"}}},
        {"impression with a text type",
         [] {
             // This overload mixes an enumerated platform with a free text type. 1234567.5 must
             // stay in plain digits, while the 1e-05 of the row above is written as "1E-05" with a
             // capital E and a two-digit exponent.
             VornAnalytics::AdImpressionLog("9", AdPlatform::GoogleMobileAds, "src", "native", 1234567.5, "g",
                                            "u", "s");
         },
         "ad_impression_log",
         false,
         {{"targetLevel", "9"},
          {"adPlatform", "GoogleMobileAds"},
          {"adSource", "src"},
          {"adType", "native"},
          {"value", "1234567.5"},
          {"group", "g"},
          {"subGroup", "s"},
          {"userType", "u"}}},
        {"ad action",
         [] { VornAnalytics::AdsLog("9", AdType::interstitial, "shop", "g", "u", AdActionType::click, "s"); },
         "ads_log",
         false,
         {{"targetLevel", "9"},
          {"adType", "1"},
          {"adWhere", "shop"},
          {"group", "g"},
          {"subGroup", "s"},
          {"userType", "u"},
          {"actionType", "2"}}},
        {"ad action by number",
         [] { VornAnalytics::AdsLog("9", 8, "hud", "g", "u", AdActionType::view, "s"); },
         "ads_log",
         false,
         {{"targetLevel", "9"},
          {"adType", "8"},
          {"adWhere", "hud"},
          {"group", "g"},
          {"subGroup", "s"},
          {"userType", "u"},
          {"actionType", "3"}}},
        {"resource",
         [] {
             // The amount 5000000000 is above the 32-bit limit of 4294967295, so it arrives whole
             // only if the amount is carried in a wider type. The flow type is sent as its number,
             // "2" for spend.
             VornAnalytics::ResourceLog("9", FlowType::spend, "gem", "shop", "pack", 5000000000, "g", "u",
                                        "s");
         },
         "resource_log",
         false,
         {{"targetLevel", "9"},
          {"flowType", "2"},
          {"currency", "gem"},
          {"source", "shop"},
          {"sourceDetail", "pack"},
          {"amount", "5000000000"},
          {"group", "g"},
          {"subGroup", "s"},
          {"userType", "u"}}},
        {"funnel",
         [] { VornAnalytics::FunnelLog("tutorial", 3, "tap", "g", "s", "u"); },
         "funnel_log",
         true,
         {{"funnelName", "tutorial"},
          {"actionName", "tap"},
          {"priority", "3"},
          {"group", "g"},
          {"subGroup", "s"},
          {"userType", "u"}}},
        {"counters",
         [] {
             // Counters with the same name are added up: a is 1 + 3 = 4 and keeps the place of its
             // first entry, ahead of b. The named parameters come first and the counters follow
             // them.
             VornAnalytics::CounterLog({{"a", 1}, {"b", 2}, {"a", 3}}, "scene_active", "g", "s", "u", "7");
         },
         "counter_log",
         true,
         {{"counterType", "scene_active"},
          {"group", "g"},
          {"subGroup", "s"},
          {"userType", "u"},
          {"mainLevel", "7"},
          {"a", "4"},
          {"b", "2"}}},
        {"play time",
         [] { VornAnalytics::TimePlayRealTimeLog(61.7f); },
         "time_play_realtime_log",
         false,
         {{"duration", "61"}}},
    };
    // Both queues are drained in each round, whichever one the row expects, so an event in the
    // wrong queue can't leak into the next row.
    for (const Case& c : cases) {
        c.log();
        auto batch = Batch();
        auto now = SendNow();
        const auto& mine = c.sendNow ? now : batch;
        // This must be an ASSERT: the checks below index mine[0], which would be out of range on
        // an empty list.
        ASSERT_EQ(mine.size(), 1u) << c.what;
        EXPECT_TRUE((c.sendNow ? batch : now).empty()) << c.what;
        EXPECT_EQ(mine[0].eventName, c.eventName) << c.what;
        EXPECT_EQ(Body(mine[0]), c.body) << c.what;
        // The time stamp is checked by name alone because its value depends on the clock. The
        // version stamp is compared whole, name and value, and has to be second.
        EXPECT_EQ((*mine[0].parameters)[0].name, "utcTime") << c.what;
        EXPECT_EQ((*mine[0].parameters)[1], Parameter("sdkVersion", "1.2.1.1")) << c.what;
    }
}

TEST_F(VornAnalyticsTest, NotificationClicksCarryTheDeliveryAndTheDeviceClock) {
    // The delivery time is built from a tick count so that pushTime can be compared with the very
    // same digits: the event carries ticks, not a formatted date.
    const DateTime delivered = FromDotNetTicks(638000000000000000);
    VornAnalytics::NotificationLocalClickLog("game_channel0", "7", "{}", "Come back", delivered);
    // With no delivery time the event is still sent, and its pushTime reads back as empty text.
    VornAnalytics::NotificationLocalClickLog("game_channel0", "8", "", "", std::nullopt);
    auto events = SendNow();
    ASSERT_EQ(events.size(), 2u);
    // The clock is read after the clicks were logged, yet compared exactly with clickTime. That
    // holds only while UtcNow stands still between the two.
    const std::string now = std::to_string(ToDotNetTicks(UtcNow()));
    EXPECT_EQ(Body(events[0]), (Pairs{{"channelId", "game_channel0"},
                                      {"notificationId", "7"},
                                      {"data", "{}"},
                                      {"title", "Come back"},
                                      {"pushTime", "638000000000000000"},
                                      {"clickTime", now}}));
    EXPECT_EQ(Value(events[1], "pushTime"), "");
}

TEST_F(VornAnalyticsTest, NamesAreCheckedAndEventsRoutedByTheTable) {
    // A name of spaces alone counts as blank just like an empty one. Both calls log the same
    // error, hence the count of 2, and neither queues an event.
    VornAnalytics::LogEvent("   ", {Parameter("a", "1")});
    VornAnalytics::LogEvent("", {});
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "eventName is null or empty!!"), 2);

    // An unnamed parameter is dropped with an error of its own, but the event still goes out with
    // a and b in their order.
    VornAnalytics::LogEvent("ad_viewed", {Parameter("a", "1"), Parameter("", "x"), Parameter("b", "2")});
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Parameter name is null or empty!!"), 1);
    VornAnalytics::LogEvent("funnel_log", {});
    auto batch = Batch();
    ASSERT_EQ(batch.size(), 1u) << "the blank names queued nothing; an unlisted name goes to the batch queue";
    EXPECT_EQ(Body(batch[0]), (Pairs{{"a", "1"}, {"b", "2"}}));
    EXPECT_EQ(SendNow().size(), 1u);

    // A configuration's table replaces the whole default one.
    client->EventTypes = {{"ad_viewed", EventType::SendNow}};
    // With the table replaced, the two events change places: ad_viewed was unlisted and went to
    // the batch queue, and now goes out at once. funnel_log is no longer listed, so it falls back
    // to the batch queue.
    VornAnalytics::LogEvent("ad_viewed", {});
    VornAnalytics::LogEvent("funnel_log", {});
    EXPECT_EQ(SendNow().size(), 1u);
    batch = Batch();
    ASSERT_EQ(batch.size(), 1u);
    EXPECT_EQ(batch[0].eventName, "funnel_log");
}

TEST_F(VornAnalyticsTest, PlayTimeBelowOneSecondSendsNothing) {
    // 0.9 has no whole second in it. NaN needs its own case because every ordered comparison with
    // it is false, so a guard written as "less than 1" would let it through.
    for (float seconds : {0.9f, 0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN()})
        VornAnalytics::TimePlayRealTimeLog(seconds);
    EXPECT_TRUE(Batch().empty());
}

TEST_F(VornAnalyticsTest, LevelDurationsComeFromTheLevelTimer) {
    // This overload takes no duration and gets it from the level timer. A start begins the timer
    // and reports 0.
    VornAnalytics::LevelLog("5", LevelTrackingStatus::start, "", "", "");
    EXPECT_EQ(OnlyDuration(), "0");
    // Moving the client's seconds counter stands in for 30 seconds of play, so the test needn't
    // run any frames.
    client->SetTimeCount(client->TimeCount() + 30);
    VornAnalytics::LevelLog("5", LevelTrackingStatus::win, "", "", "");
    EXPECT_EQ(OnlyDuration(), "30");
    // The win above ended the timer, so a repeated win finds none and reports 0 rather than 30
    // again. A level that was never started gives 0 in the same way.
    VornAnalytics::LevelLog("5", LevelTrackingStatus::win, "", "", "");
    EXPECT_EQ(OnlyDuration(), "0") << "ended once";
    VornAnalytics::LevelLog("never", LevelTrackingStatus::lose, "", "", "");
    EXPECT_EQ(OnlyDuration(), "0");

    // Starting another level forgets the first.
    VornAnalytics::LevelLog("5", LevelTrackingStatus::start, "", "", "");
    VornAnalytics::LevelLog("6", LevelTrackingStatus::start, "", "", "");
    // Throws away the two start events, since OnlyDuration below expects a single event in the
    // queue.
    Batch();
    client->SetTimeCount(client->TimeCount() + 4);
    // Level 5 lost its timer when level 6 started, so quitting it reports 0. Its end must not
    // disturb level 6, which still reports its 4 seconds.
    VornAnalytics::LevelLog("5", LevelTrackingStatus::quit, "", "", "");
    EXPECT_EQ(OnlyDuration(), "0");
    VornAnalytics::LevelLog("6", LevelTrackingStatus::win, "", "", "");
    EXPECT_EQ(OnlyDuration(), "4");
}

TEST_F(VornAnalyticsTest, MiniGameDurationsAreKeyedByGameAndLevel) {
    VornAnalytics::LevelLogForMiniGame("fish", "3", LevelTrackingStatus::start, "", "", "", "1");
    // The key joins game and level with an underscore, "fish" and "3" giving "fish_3". The main
    // level "1" is not part of it.
    EXPECT_TRUE(VornLevelMiniGameDuration::GetInstance().Exist("fish_3"));
    Batch();
    client->SetTimeCount(client->TimeCount() + 12);
    VornAnalytics::LevelLogForMiniGame("fish", "3", LevelTrackingStatus::win, "", "", "", "1");
    EXPECT_EQ(OnlyDuration(), "12");
}

TEST_F(VornAnalyticsTest, TaskDurationsGrowUntilDoneAndBlankTasksAreRefused) {
    VornAnalytics::TaskQuestLog("1", "bake", 1, TaskQuestStatus::start, "", "", "");
    // Unlike levels, tasks run side by side: starting feed must leave bake's timer going.
    VornAnalytics::TaskQuestLog("1", "feed", 1, TaskQuestStatus::start, "", "", "");
    Batch();
    client->SetTimeCount(client->TimeCount() + 5);
    // candone reads the timer without stopping it, so the same status gives 5 now and 10 after
    // five more seconds.
    VornAnalytics::TaskQuestLog("1", "bake", 1, TaskQuestStatus::candone, "", "", "");
    EXPECT_EQ(OnlyDuration(), "5");
    client->SetTimeCount(client->TimeCount() + 5);
    VornAnalytics::TaskQuestLog("1", "bake", 1, TaskQuestStatus::candone, "", "", "");
    EXPECT_EQ(OnlyDuration(), "10");
    // done reports the 10 seconds and then removes the timer, which is why the candone after it
    // gives 0.
    VornAnalytics::TaskQuestLog("1", "bake", 1, TaskQuestStatus::done, "", "", "");
    EXPECT_EQ(OnlyDuration(), "10");
    VornAnalytics::TaskQuestLog("1", "bake", 1, TaskQuestStatus::candone, "", "", "");
    EXPECT_EQ(OnlyDuration(), "0");
    VornAnalytics::TaskQuestLog("1", "feed", 1, TaskQuestStatus::done, "", "", "");
    EXPECT_EQ(OnlyDuration(), "10") << "the other task kept running";

    VornAnalytics::TaskQuestLog("1", " ", 1, TaskQuestStatus::start, "", "", "");
    // This overload is handed its duration, 3, and so needs no timer, yet it refuses a blank name
    // as well. Together with the line above that makes two errors.
    VornAnalytics::TaskQuestLog("1", "", 1, TaskQuestStatus::done, 3, "", "", "");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "taskName is null or empty!!"), 2);
    EXPECT_TRUE(Batch().empty());
    // The refused start must not leave a timer behind under the blank key.
    EXPECT_FALSE(VornTaskQuestDuration::GetInstance().Exist(" "));
}

// A plain TEST, so no fixture makes a client; the engine and the log capture are set up by hand.
// The 100 seconds are above the one-second limit, so that call isn't stopped by its value.
TEST(VornAnalyticsWithoutClient, EveryOperationReturnsQuietly) {
    engine::Engine engine;
    engine::LogCapture log;
    VornAnalytics::LogEvent("", {});
    VornAnalytics::FunnelLog("f", 1, "a", "", "", "");
    VornAnalytics::SessionTimeLog(true);
    VornAnalytics::TimePlayRealTimeLog(100);
    EXPECT_EQ(log.Count(engine::LogLevel::Info), 0);
}

} // namespace
} // namespace vorntest
