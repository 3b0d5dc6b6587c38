// Island file writes off the main thread: scrambled and wrapped by one worker, written in request order.
#pragma once

#include "engine/base/PathJobQueue.h"

#include <filesystem>
#include <functional>
#include <string>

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
    ~MapSaveQueue() = default;
    MapSaveQueue(const MapSaveQueue&) = delete;
    MapSaveQueue& operator=(const MapSaveQueue&) = delete;

    // `path` is absolute.
    void Write(const Path& path, std::string json, Completion done = {});

    // Blocks until no write of `path` is queued here or on the file writer: a read or delete after this sees
    // the newest bytes.
    void WaitFor(const Path& path);
    void WaitUntilIdle();

private:
    static void HandOn(const Path& path, const std::string& json, Completion done);

    engine::PathJobQueue jobs_{"island save"};
};

} // namespace game
