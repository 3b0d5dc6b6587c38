// One worker thread that runs jobs first come, first served, each for one file path.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

// A single worker keeps two jobs for the same file in the order they were asked for, and a caller can
// wait until nothing for a file is queued or running (a read or delete after that sees the newest bytes).
// The worker starts with the first job. A job that throws is logged under the queue's name; the next runs.
class PathJobQueue {
public:
    using Path = std::filesystem::path;
    using Job = std::function<void()>;

    explicit PathJobQueue(std::string name);
    // Finishes every queued job first.
    ~PathJobQueue();
    PathJobQueue(const PathJobQueue&) = delete;
    PathJobQueue& operator=(const PathJobQueue&) = delete;

    // `path` is absolute. After Shutdown the job runs at once on the caller's thread.
    void Push(const Path& path, Job job);

    // Blocks until no job for `path` is queued or running (at once when none is).
    void WaitFor(const Path& path);
    void WaitUntilIdle();
    std::size_t Pending() const;

    // Finishes the queue and joins the worker. Safe to call more than once.
    void Shutdown();

private:
    struct Entry {
        std::string key;
        Job job;
    };

    void Run();

    const std::string name_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable settled_;
    std::deque<Entry> queue_;
    std::map<std::string, int> pendingByPath_;
    std::size_t pending_ = 0;
    std::thread worker_;
    // Set by Shutdown: the worker drains the queue and ends, later jobs run on their caller's thread.
    bool stopped_ = false;
};

} // namespace engine
