// Island file writes off the main thread.
#include "data/save/MapSaveQueue.h"

#include "data/save/SaveFile.h"
#include "engine/base/Log.h"
#include "engine/io/OrderedFileWriter.h"
#include "engine/scene/MainThreadDispatcher.h"

#include <utility>

namespace game {

void MapSaveQueue::Write(const Path& path, std::string json, Completion done) {
    // Make sure the file writer exists before the worker can need it, so it outlives this queue's worker.
    engine::OrderedFileWriter::Instance();
    jobs_.Push(path, [path, json = std::move(json), done = std::move(done)]() mutable {
        HandOn(path, json, std::move(done));
    });
}

void MapSaveQueue::HandOn(const Path& path, const std::string& json, Completion done) {
    std::string bytes;
    try {
        bytes = SaveFile::Encode(json);
    } catch (...) {
        engine::Log::Exception("island save " + path.string(), std::current_exception());
        if (done) {
            engine::MainThreadDispatcher::Instance().Post(
                [done = std::move(done)] { done(false, "the island text could not be encoded"); });
        }
        return;
    }
    engine::OrderedFileWriter::Instance().Write(path, std::move(bytes), std::move(done));
}

// The file writer counts a write as pending before this queue stops counting it, so a waiter always
// finds it in one of the two.
void MapSaveQueue::WaitFor(const Path& path) {
    jobs_.WaitFor(path);
    engine::OrderedFileWriter::Instance().WaitFor(path);
}

void MapSaveQueue::WaitUntilIdle() {
    jobs_.WaitUntilIdle();
    engine::OrderedFileWriter::Instance().WaitUntilIdle();
}

} // namespace game
