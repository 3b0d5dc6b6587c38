// Work posted from other threads runs on the main loop, in order, and never in the frame it was stamped with.
#include "engine/scene/MainThreadDispatcher.h"
#include "support/EngineFixture.h"

#include <thread>
#include <vector>

using namespace engine;
using namespace std::chrono_literals;

namespace {

// Posts work to the shared dispatcher from other threads, from the main thread and from inside
// running work, then steps frames and checks when and where it ran. A frame drains the queue once
// and takes what was posted before the drain began, leaving out work stamped with that same frame.
// The dispatcher is reached through Instance and not owned by a test, so the last test checks that
// queued work does not pass from one engine to the next.
class MainThreadDispatcherTest : public testsupport::EngineFixture {
protected:
    MainThreadDispatcher& dispatcher = MainThreadDispatcher::Instance();
};

TEST_F(MainThreadDispatcherTest, WorkFromManyThreadsRunsOnTheMainThreadInPostingOrderPerThread) {
    constexpr int threads = 6;
    constexpr int perThread = 200;
    // One list per thread, because posts from different threads may interleave and only the order
    // within a thread is fixed.
    std::vector<std::vector<int>> seen(threads);
    std::vector<std::thread::id> ranOn;
    std::vector<std::thread> posters;
    for (int t = 0; t < threads; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i) {
                // Copies t and i, as the work runs after the loops have ended. The two vectors
                // need no lock, since the posted work runs on the main thread alone.
                dispatcher.Post([&, t, i] {
                    seen[t].push_back(i);
                    ranOn.push_back(std::this_thread::get_id());
                });
            }
        });
    }
    for (auto& p : posters)
        p.join();
    EXPECT_EQ(dispatcher.Pending(), static_cast<std::size_t>(threads * perThread));
    Frames(1);
    EXPECT_EQ(dispatcher.Pending(), 0u);
    for (int t = 0; t < threads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(perThread));
        for (int i = 0; i < perThread; ++i)
            EXPECT_EQ(seen[t][i], i);
    }
    for (auto id : ranOn)
        EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(MainThreadDispatcherTest, WorkPostedWhileDrainingWaitsForTheNextFrame) {
    std::vector<int64_t> frames;
    dispatcher.Post([&] {
        frames.push_back(engine.frameCount());
        // Posted in mid-drain. If the same drain took it, work that keeps posting itself could
        // hold the frame forever.
        dispatcher.Post([&] { frames.push_back(engine.frameCount()); });
    });
    Frames(1);
    ASSERT_EQ(frames.size(), 1u);
    Frames(1);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1], frames[0] + 1);
}

TEST_F(MainThreadDispatcherTest, StampedWorkNeverRunsInTheFrameItWasStampedWith) {
    std::vector<std::string> order;
    // Stamped in a hook that runs before the frame's drain: the drain of that same frame skips it,
    // keeps it ahead of later posts, and the next frame runs it.
    auto hook = engine.AddHook(FramePhase::BeginFrame, [&] {
        // The hook is called in each frame but posts just once, in frame 1 while order is empty,
        // so the second Frames(1) adds nothing of its own.
        if (!order.empty() || engine.frameCount() != 1) return;
        const int64_t stamp = MainThreadDispatcher::CurrentFrame();
        dispatcher.PostAfterFrame(stamp, [&] { order.push_back("stamped"); });
        dispatcher.Post([&] { order.push_back("plain"); });
        order.push_back("posted");
    });
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "plain"}));
    dispatcher.Post([&] { order.push_back("later"); });
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "plain", "stamped", "later"}));
    engine.RemoveHook(hook);

    // Stamped between frames: the next frame is already a later one.
    dispatcher.PostAfterFrame(MainThreadDispatcher::CurrentFrame(), [&] { order.push_back("between"); });
    Frames(1);
    EXPECT_EQ(order.back(), "between");
}

TEST_F(MainThreadDispatcherTest, ThrowingWorkIsLoggedAndTheRestRuns) {
    int ran = 0;
    // Posted first, so the counter is reached only if the drain goes on after the throw.
    dispatcher.Post([] { throw std::runtime_error("bad completion"); });
    dispatcher.Post([&] { ++ran; });
    Frames(1);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(log.Count(LogLevel::Exception, "bad completion"), 1);
}

TEST_F(MainThreadDispatcherTest, WaitForWorkWakesWhenAnotherThreadPosts) {
    EXPECT_FALSE(dispatcher.WaitForWork(1ms));
    std::thread poster([&] { dispatcher.Post([] {}); });
    // The 5 s are only an upper limit, and the result is the same whether the post comes before or
    // during the wait.
    EXPECT_TRUE(dispatcher.WaitForWork(5000ms));
    poster.join();
    dispatcher.Clear();
    EXPECT_EQ(dispatcher.Pending(), 0u);
}

TEST(MainThreadDispatcherEngine, ANewEngineStartsWithAnEmptyQueue) {
    int ran = 0;
    {
        Engine first;
        // No frame runs before first is destroyed, so this work is still queued then; carried over
        // to second, it would raise ran to 1.
        MainThreadDispatcher::Instance().Post([&] { ++ran; });
    }
    Engine second;
    second.RunFrames(1);
    EXPECT_EQ(ran, 0);
}

} // namespace
