// The client's clock and life: the seconds counter, fixed steps, pause, resume, quit, scene loads,
// the server-time call and the stopwatches.
#include "ClientFixture.h"

#include "engine/scene/WallClock.h"
#include "gameservices/core/VornTime.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace vorntest {
namespace {

using namespace Vorn;

class ClientLifecycleTest : public ClientFixture {
protected:
    // Draining takes out every waiting event and keeps those with the given name. The others are
    // lost, so a later call for another name won't find them.
    std::vector<EventItem> BatchEvents(VornCore* client, const std::string& name) {
        std::vector<EventItem> out;
        for (auto& item : client->Queues().requestQueue.PopAll())
            if (item.eventName == name) out.push_back(std::move(item));
        return out;
    }
    // The "scene" values the property writes carried.
    std::vector<std::string> SceneWrites() const {
        // Property writes without a "scene" key are skipped. An empty scene is kept as an entry,
        // because clearing the scene is a write the tests look for.
        std::vector<std::string> out;
        for (const auto& body : services.PropertyWrites()) {
            const auto json = nlohmann::json::parse(body);
            if (json.contains("scene")) out.push_back(json["scene"].get<std::string>());
        }
        return out;
    }
};

TEST_F(ClientLifecycleTest, TheCounterCountsRealSecondsAndAPauseCountsOneAtMost) {
    VornCore* client = Client();
    EXPECT_EQ(client->TimeCount(), 0);
    // The extra 0.05 carries the run clear of the third second, so small rounding in the frame
    // steps can't leave the count at 2.
    engine.RunSeconds(3.05);
    EXPECT_EQ(client->TimeCount(), 3);
    // A time scale of 0 stops game time. The counter still goes from 3 to 5, so it must run on
    // real time.
    engine.SetTimeScale(0);
    engine.RunSeconds(2);
    EXPECT_EQ(client->TimeCount(), 5) << "real time, not game time";
    engine.SetTimeScale(1);

    engine.SetPaused(true);
    // Ten minutes in the background may add one second at most: the count goes from 5 to 6, not to
    // 605. The next second then counts normally and gives 7.
    engine.RunSeconds(600);
    engine.SetPaused(false);
    Frames(1);
    EXPECT_EQ(client->TimeCount(), 6);
    engine.RunSeconds(1);
    EXPECT_EQ(client->TimeCount(), 7);
}

TEST_F(ClientLifecycleTest, PlayTimeEventsFollowTheDelayFromTheLogin) {
    VornCore* client = Client();
    // The play-time delay is still 0 here, which switches the event off and leaves timePlay at 0,
    // while timeSendScore runs on regardless.
    engine.RunSeconds(100);
    EXPECT_TRUE(BatchEvents(client, "time_play_realtime_log").empty()) << "off while the delay is 0";
    EXPECT_NEAR(client->timeSendScore, 100, 0.1) << "the score throttle always counts";
    EXPECT_FLOAT_EQ(client->timePlay, 0);

    testsupport::LoginReplySettings reply;
    // The delay reaches the client with the login reply, so the reply has to be set before LogIn.
    reply.delaySendTimePlay = 60;
    backend.SetLoginReply(reply);
    ASSERT_TRUE(LogIn(client));
    // Logging in takes frames that may already count, so the timer is put back to 0 to make the
    // 59.5 seconds below exact.
    client->timePlay = 0;
    engine.RunSeconds(59.5);
    EXPECT_TRUE(BatchEvents(client, "time_play_realtime_log").empty());
    // 59.5 + 1 passes the 60-second delay once, and the event carries the whole seconds, "60".
    engine.RunSeconds(1);
    auto events = BatchEvents(client, "time_play_realtime_log");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(Value(events[0], "duration"), "60");
    engine.RunSeconds(60);
    // The first event was already taken out, so one event here is the second one: the timer
    // started again after sending instead of firing on each further step.
    EXPECT_EQ(BatchEvents(client, "time_play_realtime_log").size(), 1u);

    // Fixed steps follow game time and stop in the background.
    engine.SetPaused(true);
    // Taken after the pause, so that the 30 background seconds are all that could change it.
    const float before = client->timeSendScore;
    engine.RunSeconds(30);
    EXPECT_FLOAT_EQ(client->timeSendScore, before);
}

TEST_F(ClientLifecycleTest, PausingLoggedOutSavesTheTimersButReportsNothing) {
    VornCore* client = Client();
    VornLevelDuration::StartLevel("3");
    engine.RunSeconds(5.05);
    engine.SetPaused(true);
    // The pause itself writes the level timers to the preferences, as JSON from level to elapsed
    // seconds: level 3 was started at 0 and has run 5.
    EXPECT_EQ(engine::PlayerPrefs::GetString(VornLevelDuration::KEY_DATA), "{\"3\":5}");
    EXPECT_TRUE(batches.SessionReports().empty());
    EXPECT_FALSE(VornUser::HasParked()) << "no scene property while logged out";
    EXPECT_EQ(client->TimeCount(), 5);
}

TEST_F(ClientLifecycleTest, PauseReportsTheSessionClearsTheSceneAndResumeRestartsIt) {
    engine.RegisterScene("Island", [] {});
    // The scene is loaded before the client is made, so the load causes no scene write. The first
    // write is then the empty one from the pause.
    engine.LoadScene("Island");
    Frames(1);
    VornCore* client = Client();
    ASSERT_TRUE(LogIn(client));
    engine.RunSeconds(12.05);

    engine.SetPaused(true);
    // The session report and the property write are separate requests and may arrive in either
    // order, so the wait covers both.
    ASSERT_TRUE(StepUntil([&] { return !batches.SessionReports().empty() && !SceneWrites().empty(); }));
    EXPECT_EQ(batches.SessionReports()[0].duration, "12");
    EXPECT_EQ(SceneWrites(), std::vector<std::string>{""});

    engine.SetPaused(false);
    // On resume the client writes the active scene again, although no scene was loaded in between.
    ASSERT_TRUE(StepUntil([&] { return SceneWrites().size() == 2; }));
    EXPECT_EQ(SceneWrites().back(), "Island");
    engine.RunSeconds(4.05);
    engine.SetPaused(true);
    ASSERT_TRUE(StepUntil([&] { return batches.SessionReports().size() == 2; }));
    // The session count starts again at the resume: the second report says 4, not 12 + 4 = 16.
    EXPECT_EQ(batches.SessionReports()[1].duration, "4") << "each foreground stretch on its own";
}

TEST_F(ClientLifecycleTest, QuittingLoggedOutStillStartsTheSessionReport) {
    Client();
    std::vector<std::pair<std::int64_t, std::string>> errors;
    // Subscribed before the quit, because the refused report shows itself through this event
    // alone: nothing reaches the backend.
    VornCoreBase::OnApiError.Subscribe([&](const std::string&, std::int64_t status, const std::string& text) {
        errors.emplace_back(status, text);
    });
    engine.RunSeconds(2.05);
    engine.Quit();
    Frames(2);
    // The quit tries to report even without a login and gets one 403. Pausing while logged out, in
    // the test above, makes no report.
    EXPECT_EQ(errors, (std::vector<std::pair<std::int64_t, std::string>>{{403, "Vorn is not Init"}}));
    EXPECT_TRUE(batches.SessionReports().empty());
}

TEST_F(ClientLifecycleTest, QuitRightAfterAReportedPauseSendsNothing) {
    VornCore* client = Client();
    ASSERT_TRUE(LogIn(client));
    engine.RunSeconds(3.05);
    engine.SetPaused(true);
    ASSERT_TRUE(StepUntil([&] { return batches.SessionReports().size() == 1; }));
    // The pause has already reported these 3 seconds, so a second report from the quit would count
    // them twice. The frames after it give such a report time to arrive.
    engine.Quit();
    Frames(3);
    EXPECT_EQ(batches.SessionReports().size(), 1u);
}

TEST_F(ClientLifecycleTest, EverySceneLoadSetsTheSceneAndCountsIt) {
    engine.RegisterScene("Island", [] {});
    VornCore* client = Client();
    ASSERT_TRUE(LogIn(client));
    // This time the client exists before the load, so it hears of the scene and writes its name.
    engine.LoadScene("Island");
    Frames(1);
    ASSERT_TRUE(StepUntil([&] { return !SceneWrites().empty(); }));
    EXPECT_EQ(SceneWrites(), std::vector<std::string>{"Island"});
    // Tracking is off in this login, so the counter waits in the send-now queue.
    auto counters = client->Queues().requestQueueSendNowBackgroundThread.PopAll();
    // The load must give exactly one counter event, since the checks below index the first one.
    ASSERT_EQ(counters.size(), 1u);
    EXPECT_EQ(counters[0].eventName, "counter_log");
    EXPECT_EQ(Value(counters[0], "counterType"), "scene_active");
    // The scene's name is itself the parameter name, with the count as its value.
    EXPECT_EQ(Value(counters[0], "Island"), "1");
    EXPECT_EQ(Value(counters[0], "group"), "");
    EXPECT_EQ(Value(counters[0], "mainLevel"), "");
}

TEST_F(ClientLifecycleTest, ManualPausesCountTheAdsTimeInTheSessionAndTheTotal) {
    VornCore* client = Client();
    ASSERT_TRUE(LogIn(client));
    // Wall time is kept apart from engine time: the ad's length is measured on this clock, and the
    // test moves it by hand.
    const double start = engine::WallClock::NowUtc();
    engine.RunSeconds(10.05);
    const std::int32_t totalBefore = client->GetTotalTimePlay();
    const std::int32_t countBefore = client->TimeCount();

    // The manual pause comes before the engine's own pause, and after the ad the engine resumes
    // before the manual resume, as when an ad covers the game.
    client->OnManualPause();
    engine.SetPaused(true); // the ad takes the screen
    ASSERT_TRUE(StepUntil([&] { return batches.SessionReports().size() == 1; }));
    EXPECT_EQ(batches.SessionReports()[0].duration, "10");
    // Sets the wall clock 30 seconds past the start while the engine runs no frames, so those
    // seconds can only come from the manual pause.
    engine::WallClock::UseFixed(start + 30);
    engine.SetPaused(false);
    client->OnManualResume();
    Frames(1);
    // The frame after the resume may or may not tip the counter by one second. Measuring it here
    // keeps the totals below exact in both cases.
    const std::int32_t counted = client->TimeCount() - countBefore; // a pause counts one step at most
    EXPECT_LE(counted, 1);
    EXPECT_EQ(client->GetTotalTimePlay(), totalBefore + 30 + counted);
    // The same read is repeated on purpose: asking for the total must not add the 30 seconds
    // again.
    EXPECT_EQ(client->GetTotalTimePlay(), totalBefore + 30 + counted) << "the pause seconds are added once";

    // The session restarted at the resume; the ad's 30 s go with its next report.
    engine.RunSeconds(5.05);
    engine.SetPaused(true);
    ASSERT_TRUE(StepUntil([&] { return batches.SessionReports().size() == 2; }));
    // The ad's 30 seconds, the 5 played since and the possible extra step add up to 35 or 36. The
    // 10 seconds from before the ad were already reported.
    EXPECT_EQ(batches.SessionReports()[1].duration, std::to_string(30 + 5 + counted));
}

TEST_F(ClientLifecycleTest, AnOrdinaryTripToTheBackgroundCountsNothing) {
    VornCore* client = Client();
    engine.RunSeconds(10.05);
    const std::int32_t before = client->GetTotalTimePlay();
    engine.SetPaused(true);
    // An hour passes on the wall clock, but without OnManualPause it isn't taken as an ad, so the
    // total stays the same.
    engine::WallClock::UseFixed(engine::WallClock::NowUtc() + 3600);
    engine.SetPaused(false);
    Frames(1);
    EXPECT_EQ(client->GetTotalTimePlay(), before);
}

TEST_F(ClientLifecycleTest, ServerTimeArrivesAsTicks) {
    VornCore* client = Client();
    std::vector<std::string> failures;
    std::optional<DateTime> received;
    auto onSuccess = [&](DateTime time) { received = time; };
    auto onFail = [&](const std::string& text) { failures.push_back(text); };

    // No frame is run before the check: without a login the failure handler is called inside
    // GetUTCTime, and no request is sent.
    VornTime::GetUTCTime(onSuccess, onFail);
    EXPECT_EQ(failures, std::vector<std::string>{"Vorn is not Init"}) << "before login, at once";

    ASSERT_TRUE(LogIn(client));
    services.SetServerTime("638000000000000000");
    VornTime::GetUTCTime(onSuccess, onFail);
    ASSERT_TRUE(StepUntil([&] { return received.has_value(); }));
    EXPECT_EQ(ToDotNetTicks(*received), 638000000000000000);

    // Cleared so that the time from the call above can't pass for an answer to this one.
    received.reset();
    services.SetServerTime("not a time");
    VornTime::GetUTCTime(onSuccess, onFail);
    Frames(1);
    // The second request is this one, as the call before the login sent none. The frames after it
    // let the reply be handled before the silence is checked.
    ASSERT_TRUE(StepUntil([&] { return backend.RequestsTo("/services/api/time/utctime").size() == 2; }));
    Frames(5);
    EXPECT_FALSE(received.has_value());
    EXPECT_EQ(failures.size(), 1u) << "an unreadable time is silent";

    // -5 can be read as a number but lies outside the range of a date, so it does reach the
    // failure handler, unlike the unreadable text above.
    services.SetServerTime("-5");
    VornTime::GetUTCTime(onSuccess, onFail);
    ASSERT_TRUE(StepUntil([&] { return failures.size() == 2; }));
    EXPECT_EQ(failures.back(), "Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
    EXPECT_FALSE(received.has_value());

    services.SetServerTime("638000000000000000");
    // An exception thrown by the game's success handler is caught and its text passed to the
    // failure handler, so that handler may run after the success handler was entered.
    VornTime::GetUTCTime([](DateTime) { throw std::runtime_error("handler broke"); }, onFail);
    ASSERT_TRUE(StepUntil([&] { return failures.size() == 3; }));
    EXPECT_EQ(failures.back(), "handler broke");
}

TEST_F(ClientLifecycleTest, StopwatchesKeepTheirKeys) {
    VornCore* client = Client();
    DurationWatcher::StartWatch("a");
    // Both watchers use the key "a" to show that their keys are separate: replacing it in the
    // single watcher below must not touch the other one.
    SingleDurationWatcher::StartWatch("a");
    client->SetTimeCount(client->TimeCount() + 3);
    // The single watcher holds one key at a time, so starting "b" drops "a" with its 3 seconds.
    SingleDurationWatcher::StartWatch("b");
    client->SetTimeCount(client->TimeCount() + 4);
    EXPECT_FALSE(SingleDurationWatcher::ExistKey("a"));
    // Reading the current duration doesn't stop the watch, so the key still exists afterwards.
    EXPECT_EQ(SingleDurationWatcher::GetCurrentDuration("b"), 4);
    EXPECT_TRUE(SingleDurationWatcher::ExistKey("b"));
    // GetLast returns the 4 seconds and ends the watch, which is why a second call gives 0.
    EXPECT_EQ(SingleDurationWatcher::GetLast(), 4);
    EXPECT_EQ(SingleDurationWatcher::GetLast(), 0);
    // This watch ran through both steps, 3 + 4 = 7. Stopping removes the key, so a second stop
    // gives 0, the same as for a key that was never started.
    EXPECT_EQ(DurationWatcher::StopWatch("a"), 7);
    EXPECT_EQ(DurationWatcher::StopWatch("a"), 0);
    EXPECT_EQ(DurationWatcher::StopWatch("never"), 0);
}

} // namespace
} // namespace vorntest
