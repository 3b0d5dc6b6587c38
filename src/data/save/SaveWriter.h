// The save files' writes: the JSON is taken on the main thread; scrambling, wrapping and the atomic write
// run on the engine's ordered file writer, in request order, under the one save lock.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace game {

// One worker (the OrderedFileWriter's) takes every save write first come, first served, so two writes of the
// same file reach it in the order asked and a read or delete that waits for a file (WaitFor, or the data
// folder's own reads and deletes) sees the newest bytes. The JSON is taken on the main thread, so the worker
// never reads live records. Completions run on the main thread through the dispatcher, a later frame.
class SaveWriter {
public:
    using Path = std::filesystem::path;
    using Completion = std::function<void(bool ok, const std::string& error)>;

    SaveWriter() = default;
    // Finishes every queued write first.
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // Starts the write of a save file of the data folder whose answer the caller needs now: its temporary
    // file is made here, so a folder that takes no new file (read-only, gone, out of handles) is known at
    // once; false then, with the reason, and nothing is queued. The rest runs on the worker.
    bool WriteNow(const std::string& fileName, std::string json, Completion done, std::string& error);
    // Queues the whole write, the temporary file included (`path` is absolute).
    void Write(const Path& path, std::string json, Completion done = {});

    // Blocks until no write of `path` is queued or running: a read or delete after this sees the newest
    // bytes.
    void WaitFor(const Path& path);
    void WaitUntilIdle();
};

} // namespace game
