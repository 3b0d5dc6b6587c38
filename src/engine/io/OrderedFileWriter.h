// Whole-file writes off the main thread, in the order they were asked for, under one lock.
// Process-wide: created on first use; as the program ends it finishes its queue before the file system goes.
#pragma once

#include "engine/base/PathJobQueue.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>

namespace engine {

// One worker thread takes the writes first come, first served, so two writes of the same file always
// reach it in request order, and every write runs under the one lock (WriteLock) that other writers of
// the same files can share. Each write is atomic (FileSystem::WriteAtomically). A write that fails is
// logged and ends there; nothing is retried. Completions run on the main thread through the dispatcher.
class OrderedFileWriter {
public:
    using Path = std::filesystem::path;
    using Completion = std::function<void(bool ok, const std::string& error)>;

    static OrderedFileWriter& Instance();

    OrderedFileWriter() = default;
    // Joins: finishes every queued write first.
    ~OrderedFileWriter();
    OrderedFileWriter(const OrderedFileWriter&) = delete;
    OrderedFileWriter& operator=(const OrderedFileWriter&) = delete;

    // Queues the bytes for `path` (absolute). After Shutdown the write runs at once on the caller's thread.
    void Write(const Path& path, std::string bytes, Completion done = {});

    // Blocks until no write of `path` is queued or running (at once when none is).
    void WaitFor(const Path& path);
    void WaitUntilIdle();
    std::size_t Pending() const;

    // Finishes the queue and joins the worker. Safe to call more than once.
    void Shutdown();

    // The lock every write runs under.
    static std::mutex& WriteLock();

private:
    static void Perform(const Path& path, const std::string& bytes, Completion done);

    PathJobQueue jobs_{"background file write"};
};

} // namespace engine
