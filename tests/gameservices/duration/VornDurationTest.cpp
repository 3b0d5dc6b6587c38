// The keyed duration timer: counting, single and multiple keys, pauses, rounding, saving across runs.
#include "gameservices/duration/VornDuration.h"

#include "engine/base/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace {

using Vorn::Core::VornDurationMode;
using Timer = Vorn::Core::VornDuration<std::string>;

// Each test gets its timers from Make, whose clock reads counter through the captured fixture.
// Time therefore moves only when a test changes that field, and a timer must not outlive the
// fixture object that made it.
class VornDurationTest : public ::testing::Test {
protected:
    testsupport::TempDataFolder folder;
    engine::LogCapture log;
    std::int32_t counter = 100;

    Timer Make(VornDurationMode mode, bool hasSave = true, std::string key = "timer_test") {
        return Timer(std::move(key), mode, hasSave, [this] { return counter; });
    }

    // What the next run finds: the preference file read again from disk.
    static void Restart() {
        // The save comes first so that the file holds the current values before it is read back. A
        // failed save leaves only this helper, since a fatal assertion returns from the function
        // it stands in, and the calling test goes on.
        ASSERT_TRUE(engine::PlayerPrefs::Save());
        engine::PlayerPrefs::Reload();
    }
};

TEST_F(VornDurationTest, CountsOnTheCounterAndEndsOnce) {
    Timer timer = Make(VornDurationMode::MultipleKey);
    timer.Start("a");
    counter += 5;
    EXPECT_EQ(timer.GetDuration("a"), 5);
    EXPECT_TRUE(timer.Exist("a"));
    EXPECT_EQ(timer.End("a"), 5);
    EXPECT_FALSE(timer.Exist("a"));
    // The first End removed the key, so the second gives 0, the same answer as for a key that was
    // never started.
    EXPECT_EQ(timer.End("a"), 0);
    EXPECT_EQ(timer.GetDuration("never"), 0);
}

TEST_F(VornDurationTest, RestartingARunningKeyStartsItAtZero) {
    Timer timer = Make(VornDurationMode::MultipleKey);
    timer.Start("a");
    counter += 8;
    timer.Start("a");
    counter += 2;
    // The second Start, at 108, throws away the 8 seconds counted so far, so at 110 the key reads
    // 2. It is also listed once, not twice.
    EXPECT_EQ(timer.GetDuration("a"), 2);
    EXPECT_EQ(timer.Keys(), std::vector<std::string>{"a"});
}

TEST_F(VornDurationTest, SingleKeyModeForgetsOtherKeysAndEndsTheLastOnce) {
    Timer timer = Make(VornDurationMode::SingleKey, false);
    EXPECT_EQ(timer.GetLastDuration(), 0);
    timer.Start("a");
    counter += 3;
    timer.Start("b");
    counter += 4;
    EXPECT_FALSE(timer.Exist("a"));
    EXPECT_EQ(timer.GetDuration("a"), 0);
    EXPECT_EQ(timer.GetLastKey(), "b");
    // Reading the last duration also ends it. Key b started at 103 and the counter stands at 107,
    // so the first call gives 4 and the next gives 0, while the name of the last key stays.
    EXPECT_EQ(timer.GetLastDuration(), 4);
    EXPECT_EQ(timer.GetLastDuration(), 0);
    EXPECT_EQ(timer.GetLastKey(), "b");
}

TEST_F(VornDurationTest, MultipleKeyModeTimesKeysApartAndHasNoLastKey) {
    Timer timer = Make(VornDurationMode::MultipleKey);
    timer.Start("a");
    counter += 10;
    timer.Start("b");
    counter += 5;
    // Key a ran from 100 to 115 and b from 110 to 115. Ending a must leave b alone, and so must
    // GetLastDuration, which has no key to end in this mode.
    EXPECT_EQ(timer.End("a"), 15);
    EXPECT_EQ(timer.GetDuration("b"), 5);
    EXPECT_EQ(timer.GetLastDuration(), 0);
    EXPECT_EQ(timer.GetDuration("b"), 5);
}

TEST_F(VornDurationTest, PausedTimeIsNotCounted) {
    Timer timer = Make(VornDurationMode::MultipleKey);
    timer.Start("k"); // counter 100
    counter = 130;
    timer.HandlePause(true);
    EXPECT_EQ(timer.GetDuration("k"), 30);
    // While paused no stretch runs, whatever the counter does.
    counter = 131;
    EXPECT_EQ(timer.GetDuration("k"), 30);
    timer.HandlePause(false);
    counter = 141;
    // The resume at 131 opens a new stretch, so the 30 seconds kept by the pause plus 141 - 131
    // give 40. The second between 130 and 131 is not counted.
    EXPECT_EQ(timer.GetDuration("k"), 40);
    // Pausing and resuming without the counter moving keeps what was there.
    timer.HandlePause(true);
    timer.HandlePause(false);
    EXPECT_EQ(timer.GetDuration("k"), 40);
}

TEST_F(VornDurationTest, StoredFractionsRoundHalfToEven) {
    struct Case {
        const char* stored;
        int seconds;
    };
    // A half goes to the even neighbour, so 2.5 gives 2 but 3.5 gives 4, and -1.5 gives -2. 2.51
    // lies past the half and gives 3.
    for (const Case& c : {Case{"2.5", 2}, Case{"3.5", 4}, Case{"2.51", 3}, Case{"7", 7}, Case{"-1.5", -2}}) {
        engine::PlayerPrefs::SetString("timer_test", std::string("{\"k\":") + c.stored + "}");
        Timer timer = Make(VornDurationMode::MultipleKey);
        timer.OnLoadGame();
        EXPECT_EQ(timer.GetDuration("k"), c.seconds) << c.stored;
    }
}

TEST_F(VornDurationTest, SetKeyOutsideTheListIsTimedButNotFolded) {
    Timer timer = Make(VornDurationMode::MultipleKey);
    timer.Set("s", 7);
    counter += 3;
    EXPECT_EQ(timer.GetDuration("s"), 10);
    EXPECT_FALSE(timer.Exist("s"));
    timer.HandlePause(true);
    // The pause keeps running time for listed keys only, so the 3 seconds since Set are dropped
    // and 7 is left. The resume opens no new stretch for this key either.
    EXPECT_EQ(timer.GetDuration("s"), 7);
    timer.HandlePause(false);
    counter += 3;
    EXPECT_EQ(timer.GetDuration("s"), 7);

    // A later run lists it and counts it again.
    Restart();
    Timer next = Make(VornDurationMode::MultipleKey);
    next.OnLoadGame();
    EXPECT_TRUE(next.Exist("s"));
    counter += 2;
    // The stored 7 is counted on from 106, the counter at the load, so 2 more seconds give 9.
    EXPECT_EQ(next.GetDuration("s"), 9);
}

TEST_F(VornDurationTest, SavedTimersContinueInTheNextRunWithoutTheTimeBetween) {
    {
        Timer timer = Make(VornDurationMode::SingleKey);
        timer.Start("level_3");
        counter += 42;
        timer.HandleQuit();
    }
    EXPECT_EQ(engine::PlayerPrefs::GetString("timer_test"), "{\"level_3\":42}");
    Restart();

    // What is stored is a length and not a start time, so the counter may begin again anywhere: 42
    // stored plus 8 new seconds give 50.
    counter = 0; // a new run counts from zero again
    Timer next = Make(VornDurationMode::SingleKey);
    next.OnLoadGame();
    EXPECT_TRUE(next.Exist("level_3"));
    counter += 8;
    EXPECT_EQ(next.GetDuration("level_3"), 50);
    // The last key is not kept across runs.
    EXPECT_EQ(next.GetLastDuration(), 0);
    EXPECT_TRUE(next.Exist("level_3"));
}

TEST_F(VornDurationTest, UnsavedTimersNeitherReadNorWriteTheStore) {
    engine::PlayerPrefs::SetString("timer_test", "{\"k\":5}");
    Timer timer = Make(VornDurationMode::MultipleKey, false);
    timer.OnLoadGame();
    EXPECT_FALSE(timer.Exist("k"));
    timer.Start("j");
    counter += 4;
    timer.HandleQuit();
    EXPECT_EQ(engine::PlayerPrefs::GetString("timer_test"), "{\"k\":5}");
}

TEST_F(VornDurationTest, UnreadableStoreIsLoggedAndTheTimerStartsEmpty) {
    // In order: broken JSON, a list instead of an object, a text where a number belongs, and a
    // number far too large for a duration.
    for (const char* stored : {"{not json", "[1,2]", "{\"k\":\"five\"}", "{\"k\":1e300}"}) {
        // Clearing for each text makes the count of one error below belong to that text alone.
        log.Clear();
        engine::PlayerPrefs::SetString("timer_test", stored);
        Timer timer = Make(VornDurationMode::MultipleKey);
        timer.OnLoadGame();
        EXPECT_TRUE(timer.Keys().empty()) << stored;
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "VornDuration From Cache: "), 1) << stored;
        // The text stays until a save replaces it.
        EXPECT_EQ(engine::PlayerPrefs::GetString("timer_test"), stored);
    }
}

TEST_F(VornDurationTest, AnEmptyStoreLoadsNothingQuietly) {
    Timer timer = Make(VornDurationMode::MultipleKey);
    timer.OnLoadGame();
    engine::PlayerPrefs::SetString("timer_test", "");
    timer.OnLoadGame();
    EXPECT_TRUE(timer.Keys().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

} // namespace
