// Background threads: they run, they are asked to stop, and shutdown never waits past its bound.
#include "engine/base/BackgroundThreads.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

using namespace engine;
using namespace std::chrono_literals;

namespace {

TEST(BackgroundThreads, WorkRunsOffTheCallingThreadAndExceptionsEndOnlyIt) {
    LogCapture log;
    BackgroundThreads threads;
    std::atomic<int> done{0};
    std::atomic<bool> sameThread{false};
    const auto caller = std::this_thread::get_id();
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(threads.Start("batch", [&](std::stop_token) {
            if (std::this_thread::get_id() == caller) sameThread = true;
            ++done;
        }));
    }
    ASSERT_TRUE(threads.Start("broken", [](std::stop_token) { throw std::runtime_error("post failed"); }));
    ASSERT_TRUE(threads.WaitUntilIdle(5000ms));
    EXPECT_EQ(done.load(), 8);
    EXPECT_FALSE(sameThread.load());
    EXPECT_EQ(threads.Running(), 0u);
    EXPECT_EQ(log.Count(LogLevel::Exception, "background work \"broken\": post failed"), 1);
}

TEST(BackgroundThreads, ShutdownStopsCooperativeWorkAndDetachesWorkThatOverstaysTheBound) {
    LogCapture log;
    BackgroundThreads threads;
    // Work that honours its stop token ends at once.
    std::atomic<bool> stopped{false};
    ASSERT_TRUE(threads.Start("cooperative", [&](std::stop_token stop) {
        std::mutex m;
        std::condition_variable_any cv;
        std::unique_lock lock(m);
        cv.wait_for(lock, stop, 5000ms, [] { return false; });
        stopped = stop.stop_requested();
    }));
    // Work that ignores it keeps running past the bound; it only uses what it owns.
    struct Gate {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
    };
    auto gate = std::make_shared<Gate>();
    ASSERT_TRUE(threads.Start("stubborn", [gate](std::stop_token) {
        std::unique_lock lock(gate->mutex);
        gate->opened.wait_for(lock, 5000ms, [&] { return gate->open; });
    }));

    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(threads.Shutdown(100ms), 1u);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2000ms);
    EXPECT_TRUE(stopped.load());
    EXPECT_TRUE(threads.IsShutDown());
    EXPECT_TRUE(log.Contains("1 thread(s) detached"));
    EXPECT_FALSE(threads.Start("late", [](std::stop_token) {}));
    {
        std::lock_guard lock(gate->mutex);
        gate->open = true;
    }
    gate->opened.notify_all(); // the detached thread ends on its own
    EXPECT_TRUE(threads.WaitUntilIdle(5000ms));
}

} // namespace
