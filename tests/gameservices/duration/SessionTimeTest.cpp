// Session time and total play time: the report with its first-session mark, and timers across a restart.
#include "ClientFixture.h"

#include "engine/scene/WeakRef.h"

#include <gtest/gtest.h>

namespace vorntest {
namespace {

using namespace Vorn;

class SessionTimeTest : public ClientFixture {
protected:
    // Pauses and waits for the report number `count`.
    bool PauseAndReport(std::size_t count) {
        engine.SetPaused(true);
        return StepUntil([&] { return batches.SessionReports().size() == count; });
    }
};

TEST_F(SessionTimeTest, TheReportCarriesTheDurationAndTrueOnlyTheFirstTime) {
    AllowTracking(10, /*isNew=*/true);
    VornCore* client = Client();
    ASSERT_TRUE(LogIn(client));
    engine.RunSeconds(7.05);
    ASSERT_TRUE(PauseAndReport(1));
    engine.SetPaused(false);
    engine.RunSeconds(3.05);
    ASSERT_TRUE(PauseAndReport(2));
    const auto reports = batches.SessionReports();
    // 7.05 s is reported as 7. The second report says 3 and not 10, because resuming after a
    // report starts a new session.
    EXPECT_EQ(reports[0].duration, "7");
    EXPECT_EQ(reports[0].isFirstSessionTime, "True");
    EXPECT_EQ(reports[1].duration, "3");
    EXPECT_EQ(reports[1].isFirstSessionTime, "False");
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(VornSessionTime::FIRST_SESSION_KEY));
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(VornSessionTime::FIRST_SESSION_KEY, -1), 0);
}

TEST_F(SessionTimeTest, TheFirstReportOfAPlayerWhoIsNotNewStillUsesUpTheMark) {
    AllowTracking(10, /*isNew=*/false);
    VornCore* client = Client();
    ASSERT_TRUE(LogIn(client));
    engine.RunSeconds(2.05);
    ASSERT_TRUE(PauseAndReport(1));
    // The flag is already "False" on this first report because the player is not new, yet sending
    // it writes the key, so no later session can count as the first.
    EXPECT_EQ(batches.SessionReports()[0].isFirstSessionTime, "False");
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(VornSessionTime::FIRST_SESSION_KEY));
    EXPECT_FALSE(VornSessionTime::IsFirstSessionTime());
}

TEST_F(SessionTimeTest, AnEmptySessionSendsNothingAndIsForgotten) {
    VornCore* client = Client();
    ASSERT_TRUE(LogIn(client));
    engine.SetPaused(true);
    // The frames give an unwanted report the chance to go out before its absence is checked.
    Frames(3);
    EXPECT_TRUE(batches.SessionReports().empty());
    EXPECT_FALSE(VornSessionTime::GetInstance().Exist(VornSessionTime::SESSION_KEY));
    EXPECT_EQ(VornSessionTime::GetInstance().TotalPauseTime(), 0);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(VornSessionTime::FIRST_SESSION_KEY)) << "no report, no mark";
}

TEST_F(SessionTimeTest, TheSessionIsNotSavedButTheTotalIs) {
    Client();
    engine.RunSeconds(4.05);
    engine.SetPaused(true);
    // No frame runs after the pause, so the total must be written to the preferences during the
    // pause itself.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(VornSessionTime::KEY_DATA));
    EXPECT_EQ(engine::PlayerPrefs::GetString(VornTotalTimePlay::KEY_DATA), "{\"time_play_no_pause\":4}");
}

TEST_F(SessionTimeTest, TimersSurviveARestartThroughPreferences) {
    VornCore* first = Client();
    VornLevelDuration::StartLevel("7");
    VornTaskQuestDuration::StartTask("bake");
    DurationWatcher::StartWatch("watch");
    SingleDurationWatcher::StartWatch("single");
    engine.RunSeconds(20.05);
    EXPECT_EQ(first->GetTotalTimePlay(), 20);
    // Quitting comes before the object is destroyed, so the timers are stored while the client
    // still exists.
    engine.Quit();
    Frames(1);

    // A new run: the component, the timers and the preference store in memory are gone.
    engine::WeakRef<engine::GameObject> object(first->gameObject());
    engine::Object::Destroy(first->gameObject());
    Frames(1);
    ASSERT_FALSE(object.Get());
    // Saving has to precede the reload, which replaces the values in memory with the stored ones;
    // the reset then clears the timers' state, so what the second client knows comes from storage.
    ASSERT_TRUE(engine::PlayerPrefs::Save());
    engine::PlayerPrefs::Reload();
    ResetProcessState();

    VornCore* second = Client();
    EXPECT_EQ(second->TimeCount(), 0);
    engine.RunSeconds(5.05);
    // 20 s from the first run and 5 s from the second give 25, so a restored timer continues from
    // its saved value.
    EXPECT_EQ(VornLevelDuration::GetLevelDuration("7"), 25);
    EXPECT_EQ(VornTaskQuestDuration::GetTaskDuration("bake"), 25);
    EXPECT_EQ(DurationWatcher::StopWatch("watch"), 25);
    EXPECT_EQ(second->GetTotalTimePlay(), 25);
    EXPECT_EQ(VornSessionTime::GetDuration(), 5) << "a session starts with each run";
    EXPECT_FALSE(SingleDurationWatcher::ExistKey("single")) << "not saved";
    EXPECT_EQ(VornLevelDuration::GetInstance().GetLastDuration(), 0) << "the last key is not saved";
}

TEST_F(SessionTimeTest, ReadingTheTotalTwiceAddsTheCountedPausesOnce) {
    VornCore* client = Client();
    engine.RunSeconds(3.05);
    VornTotalTimePlay& total = VornTotalTimePlay::GetInstance();
    total.OnManualPause();
    total.HandlePause(true);
    // This moves the wall clock by 40 s without any game time. The total is then 3.05 + 40, read
    // as 43; adding the pause again on the second read would give 83.
    engine::WallClock::UseFixed(engine::WallClock::NowUtc() + 40);
    total.HandlePause(false);
    total.OnManualResume();
    EXPECT_EQ(client->GetTotalTimePlay(), 43);
    EXPECT_EQ(client->GetTotalTimePlay(), 43);
    engine.RunSeconds(1);
    EXPECT_EQ(client->GetTotalTimePlay(), 44);
}

TEST_F(SessionTimeTest, APauseMarkedWhileAlreadyInTheBackgroundStartsCountingAtOnce) {
    Client();
    VornSessionTime& session = VornSessionTime::GetInstance();
    session.HandlePause(true);
    // The order is the reverse of the test above: the background comes first and the mark second.
    // Counting starts at the mark, so the 12 s jump is counted in full when the game returns, and
    // the manual resume must not raise it to 24.
    session.OnManualPause();
    engine::WallClock::UseFixed(engine::WallClock::NowUtc() + 12);
    session.HandlePause(false);
    EXPECT_EQ(session.TotalPauseTime(), 12);
    session.OnManualResume();
    EXPECT_EQ(session.TotalPauseTime(), 12) << "counted once";
}

} // namespace
} // namespace vorntest
