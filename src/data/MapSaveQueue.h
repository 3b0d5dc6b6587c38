// Island file writes off the main thread: scrambled and wrapped by one worker, written in request order.
#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace game {

// The worker turns each island's JSON into file bytes first come, first served and hands them on to the
// engine's ordered file writer, which writes them atomically under the one save lock. One worker keeps two
// writes of the same island in the order they were asked for; the JSON is taken on the main thread, so the
// worker never reads live records.
class MapSaveQueue {
public:
    using Path = std::filesystem::path;
    // On the main thread, a later frame.
    using Completion = std::function<void(bool ok, const std::string& error)>;

    MapSaveQueue() = default;
    // Finishes every queued island first.
    ~MapSaveQueue();
    MapSaveQueue(const MapSaveQueue&) = delete;
    MapSaveQueue& operator=(const MapSaveQueue&) = delete;

    // `path` is absolute.
    void Write(const Path& path, std::string json, Completion done = {});

    // Blocks until no write of `path` is queued here or on the file writer: a read or delete after this sees
    // the newest bytes.
    void WaitFor(const Path& path);
    void WaitUntilIdle();

private:
    struct Job {
        Path path;
        std::string key;
        std::string json;
        Completion done;
    };

    void Run();
    static void HandOn(Job& job);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable settled_;
    std::deque<Job> queue_;
    std::map<std::string, int> pendingByPath_;
    std::size_t pending_ = 0;
    std::thread worker_;
    bool stopping_ = false;
};

} // namespace game
