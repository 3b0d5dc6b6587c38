// The one-worker job queue under the background file writes: order, waiting per path, faults, shutdown.
#include "engine/base/PathJobQueue.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::PathJobQueue;

} // namespace

TEST(PathJobQueue, RunsJobsInRequestOrderAndWaitsOnlyForThePathAsked) {
    PathJobQueue jobs("test jobs");
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::mutex mutex;
    std::vector<std::string> order;
    auto record = [&](std::string what) {
        return [&, what] {
            std::lock_guard lock(mutex);
            order.push_back(what);
        };
    };
    // Holds the single worker until release is set, so the two later jobs are surely unfinished
    // when Pending and the wait on the other path are checked.
    jobs.Push("/tmp/a/MAP_1.dat", [released] { released.wait(); });
    jobs.Push("/tmp/a/MAP_1.dat", record("first"));
    jobs.Push("/tmp/a/./MAP_1.dat", record("second"));
    // The blocked job counts whether or not the worker has already taken it: 1 + 2 = 3.
    EXPECT_EQ(jobs.Pending(), 3u);
    jobs.WaitFor("/tmp/a/MAP_2.dat"); // nothing queued for it: returns at once
    // Must come before the next wait, which would otherwise block forever behind the held job.
    release.set_value();
    jobs.WaitFor("/tmp/a/MAP_1.dat");
    {
        // The worker writes order under this mutex, so the read takes it too.
        std::lock_guard lock(mutex);
        EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}))
            << "both spellings of the path are one file, waited for together";
    }
    jobs.WaitUntilIdle();
    EXPECT_EQ(jobs.Pending(), 0u);
}

TEST(PathJobQueue, AJobThatThrowsIsLoggedAndTheNextOneRuns) {
    engine::LogCapture log;
    PathJobQueue jobs("test jobs");
    bool ran = false;
    jobs.Push("/tmp/x", [] { throw std::runtime_error("disk on fire"); });
    jobs.Push("/tmp/x", [&] { ran = true; });
    jobs.WaitUntilIdle();
    // A plain bool is enough because the wait above returns only after the worker has written it.
    EXPECT_TRUE(ran);
    EXPECT_EQ(log.Count(engine::LogLevel::Exception, "test jobs"), 1);
    EXPECT_TRUE(log.Contains("disk on fire"));
}

TEST(PathJobQueue, ShutdownFinishesTheQueueAndLaterJobsRunOnTheCaller) {
    PathJobQueue jobs("test jobs");
    int done = 0;
    for (int i = 0; i < 5; ++i)
        jobs.Push("/tmp/y", [&] { ++done; });
    // Drains the queue before returning, so all 5 increments are visible without another wait.
    jobs.Shutdown();
    EXPECT_EQ(done, 5);
    std::thread::id ranOn;
    // With the worker gone, Push runs the job before it returns, so ranOn is already set on the
    // next line.
    jobs.Push("/tmp/y", [&] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(jobs.Pending(), 0u);
    // A repeated shutdown has to return without hanging or failing.
    jobs.Shutdown();
}
