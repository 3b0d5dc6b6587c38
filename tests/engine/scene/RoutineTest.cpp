// Routines: the first step runs at once, each wait resumes on the right frame and clock, and a routine
// ends with its host.
#include "engine/scene/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

#include <stdexcept>
#include <vector>

using namespace engine;

namespace {

// Starts coroutines on a bare host component, steps frames and reads the progress from counters
// and flags that the routines write through pointers. A routine runs inside the start call up to
// its first wait, and later frames resume it when that wait is met. The pointers lead to locals of
// the tests, so a routine must not take another step once its test's locals are gone. Stopping a
// routine, or destroying its host, ends it wherever it waits.
struct Host : Component {};

class RoutineTest : public testsupport::EngineFixture {
protected:
    // The base fixture is constructed first, so its engine exists when this object is created.
    Host* host = GameObject::Create("host")->AddComponent<Host>();
};

// Steps in the start call, in frame 1 and in frame 1 + 3 = 4, which is why the counter still reads
// 2 after three frames.
Routine Count(int* steps) {
    ++*steps;
    co_await NextFrame{};
    ++*steps;
    co_await WaitFrames{3};
    ++*steps;
}

TEST_F(RoutineTest, FirstStepIsSynchronousAndFrameWaitsCountFrames) {
    int steps = 0;
    auto handle = host->StartCoroutine(Count(&steps));
    EXPECT_EQ(steps, 1);
    Frames(1);
    EXPECT_EQ(steps, 2);
    Frames(2);
    EXPECT_EQ(steps, 2);
    Frames(1);
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(handle.IsRunning());
}

// Writes the frame number only when the wait ends, so a value left at -1 means it never did.
Routine WaitGame(double seconds, int64_t* resumedAt) {
    co_await WaitSeconds{seconds};
    *resumedAt = Engine::Current().frameCount();
}
Routine WaitReal(double seconds, int64_t* resumedAt) {
    co_await WaitSecondsRealtime{seconds};
    *resumedAt = Engine::Current().frameCount();
}

struct ClockCase {
    bool gameTime;
    double seconds;
    double timeScale;
    int64_t expectedFrame; // -1: never within 5 s
};

TEST_F(RoutineTest, TimedWaitsFollowTheirClock) {
    // At 60 frames a second, 1 s of game time takes 120 frames at scale 0.5 and never passes at
    // scale 0, while 1 s of real time takes 60 frames even then. A wait of zero or less still
    // gives up the start call and ends in frame 1.
    const ClockCase cases[] = {
        {true, 1.0, 1.0, 60},  {true, 1.0, 0.0, -1}, {true, 1.0, 0.5, 120}, {true, 0.0, 1.0, 1},
        {false, 1.0, 0.0, 60}, {false, 0.0, 1.0, 1}, {false, -3, 1.0, 1},
    };
    for (const auto& c : cases) {
        engine.SetTimeScale(c.timeScale);
        int64_t resumed = -1;
        // All cases share one engine whose frame count keeps growing, so the result is compared as
        // a difference.
        const int64_t start = engine.frameCount();
        host->StartCoroutine(c.gameTime ? WaitGame(c.seconds, &resumed) : WaitReal(c.seconds, &resumed));
        engine.RunSeconds(5);
        EXPECT_EQ(resumed < 0 ? -1 : resumed - start, c.expectedFrame)
            << (c.gameTime ? "game" : "real") << " " << c.seconds << " s at scale " << c.timeScale;
        // The wait at scale 0 is still pending here. Left alone, it would resume in the next case,
        // where time moves again, and write to a resumed that no longer exists.
        host->StopAllCoroutines();
    }
}

// One flag drives both waits: the first ends once it is true, the second once it is false again.
// As the test starts with true, frame 1 gives one step and the next comes only after the flag is
// cleared.
Routine Predicate(const bool* flag, int* steps) {
    co_await WaitUntil{[flag] { return *flag; }};
    ++*steps;
    co_await WaitWhile{[flag] { return *flag; }};
    ++*steps;
}

TEST_F(RoutineTest, PredicateWaitsAreCheckedOncePerFrame) {
    bool flag = true;
    int steps = 0;
    host->StartCoroutine(Predicate(&flag, &steps));
    EXPECT_EQ(steps, 0) << "not checked inside the start call";
    Frames(1);
    EXPECT_EQ(steps, 1);
    Frames(3);
    EXPECT_EQ(steps, 1);
    flag = false;
    Frames(1);
    EXPECT_EQ(steps, 2);
}

Routine Inner(int* steps) {
    co_await WaitFrames{2};
    ++*steps;
}
// Awaiting the inner routine starts it at once, so its two frames count from the start call, and
// Outer goes on in the same frame in which Inner ends.
Routine Outer(int* steps, bool* after) {
    co_await Inner(steps);
    *after = true;
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesWhenItEnds) {
    int steps = 0;
    bool after = false;
    host->StartCoroutine(Outer(&steps, &after));
    Frames(1);
    EXPECT_FALSE(after);
    Frames(1);
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(after);

    auto other = host->StartCoroutine(Inner(&steps));
    bool waited = false;
    // Takes its data as parameters and captures nothing: parameters are copied into the
    // coroutine's own frame, while captures stay in the lambda object and would be lost with it.
    auto waiter = [](RoutineHandle h, bool* done) -> Routine {
        co_await h;
        *done = true;
    };
    host->StartCoroutine(waiter(other, &waited));
    Frames(2);
    EXPECT_TRUE(waited);
}

Routine WaitFor(RoutineHandle awaited, std::vector<int>* order, int tag) {
    co_await awaited;
    order->push_back(tag);
}

Routine EndAfterFrames(int frames) {
    co_await WaitFrames{frames};
}

// Each routine that awaits another goes on in the frame it ends, in the order the waiters started, and one
// that was stopped meanwhile stays stopped; the same holds with many short routines on one host.
TEST_F(RoutineTest, WaitersGoOnInStartOrderInTheFrameTheAwaitedEnds) {
    std::vector<int> order;
    RoutineHandle awaited = host->StartCoroutine(EndAfterFrames(2));
    auto* other = GameObject::Create("other")->AddComponent<Host>();
    host->StartCoroutine(WaitFor(awaited, &order, 1));
    RoutineHandle stopped = other->StartCoroutine(WaitFor(awaited, &order, 2));
    other->StartCoroutine(WaitFor(awaited, &order, 3));
    host->StartCoroutine(WaitFor(awaited, &order, 4));
    stopped.Stop();
    Frames(1);
    EXPECT_TRUE(order.empty());
    Frames(1);
    // The routine tagged 3 runs on the other host and still goes between 1 and 4, so start order
    // counts across hosts.
    EXPECT_EQ(order, (std::vector<int>{1, 3, 4}));

    // Thousands of routines that end at once on one host, each awaited by one of its own.
    std::vector<int> many;
    // The waits of 1 + i % 3 frames make three groups: i = 0, 3, 6 end in frame 1, i = 1, 4, 7 in
    // frame 2 and i = 2, 5, 8 in frame 3. Three frames therefore finish all 5000.
    for (int i = 0; i < 5000; ++i)
        host->StartCoroutine(WaitFor(host->StartCoroutine(EndAfterFrames(1 + i % 3)), &many, i));
    Frames(3);
    ASSERT_EQ(many.size(), 5000u);
    for (std::size_t i = 1; i < many.size(); ++i) {
        // Ending in the same frame, they go on in the order they started.
        if (many[i - 1] % 3 == many[i] % 3) {
            EXPECT_LT(many[i - 1], many[i]);
        }
    }
}

// Counts once in the start call and once in each frame, so n frames give n + 1 until something
// stops it.
Routine Forever(int* steps) {
    for (;;) {
        ++*steps;
        co_await NextFrame{};
    }
}

TEST_F(RoutineTest, RoutineOnDestroyedHostNeverRunsItsNextStep) {
    int steps = 0;
    host->StartCoroutine(Forever(&steps));
    Frames(1);
    EXPECT_EQ(steps, 2);
    Object::Destroy(host->gameObject());
    Frames(5);
    EXPECT_EQ(steps, 3) << "the frame of the Destroy call still runs; none after";
}

TEST_F(RoutineTest, StopByHandleAndStopAll) {
    int a = 0, b = 0;
    auto ha = host->StartCoroutine(Forever(&a));
    host->StartCoroutine(Forever(&b));
    ha.Stop();
    Frames(2);
    // Stopped before any frame, a keeps the one step of its start call, while b has 1 + 2 = 3.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
    host->StopAllCoroutines();
    Frames(2);
    EXPECT_EQ(b, 3);
}

// Stops itself while it is running. The step still goes on to the next co_await, but it is not
// resumed from there, so steps stays at 1.
Routine SelfStopping(Host* h, int* steps) {
    ++*steps;
    co_await NextFrame{};
    h->StopAllCoroutines();
    co_await NextFrame{};
    ++*steps;
}

Routine Throws(int* steps) {
    ++*steps;
    co_await NextFrame{};
    throw std::runtime_error("step failed");
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutineAndSelfStopIsSafe) {
    int bad = 0, good = 0, self = 0;
    host->StartCoroutine(Throws(&bad));
    host->StartCoroutine(Forever(&good));
    Frames(3);
    EXPECT_EQ(log.Count(LogLevel::Exception, "step failed"), 1);
    // One step at the start and one in each of three frames: the throw in frame 1 cost the
    // neighbour nothing.
    EXPECT_EQ(good, 4);
    host->StopAllCoroutines();
    host->StartCoroutine(SelfStopping(host, &self));
    Frames(3);
    EXPECT_EQ(self, 1);
}

TEST_F(RoutineTest, EmptyRoutineOrInactiveHostStartsNothing) {
    EXPECT_FALSE(host->StartCoroutine(Routine{}).IsValid());
    host->gameObject()->SetActive(false);
    int steps = 0;
    // On an inactive host even the synchronous first step is left out, so the counter stays 0.
    EXPECT_FALSE(host->StartCoroutine(Count(&steps)).IsValid());
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "inactive"), 1);
}

} // namespace
