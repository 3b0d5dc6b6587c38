// Whole-file writes off the main thread, in the order they were asked for, under one lock.
// Process-wide: created on first use; as the program ends it finishes its queue before the file system goes.
#pragma once

#include "engine/base/PathJobQueue.h"
#include "engine/io/FileSystem.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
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
    // Makes a file's bytes on the worker (scrambling, wrapping: work the caller should not wait for). One
    // that throws fails the write.
    using MakeBytes = std::function<std::string()>;

    static OrderedFileWriter& Instance();

    OrderedFileWriter() = default;
    // Joins: finishes every queued write first.
    ~OrderedFileWriter();
    OrderedFileWriter(const OrderedFileWriter&) = delete;
    OrderedFileWriter& operator=(const OrderedFileWriter&) = delete;

    // Queues the bytes for `path` (absolute). After Shutdown the write runs at once on the caller's thread.
    void Write(const Path& path, std::string bytes, Completion done = {});
    // Queues a write whose bytes `make` produces on the worker, in the same order as the others.
    void Write(const Path& path, MakeBytes make, Completion done = {});
    // The same into a temporary file the caller has made already (FileSystem::BeginAtomicWrite), so that a
    // folder that takes no file was known before anything was queued.
    void Write(FileSystem::AtomicWrite started, MakeBytes make, Completion done = {});
    // Any other work on `path` in the same order (a write made of several steps): `job` runs on the worker,
    // takes WriteLock itself around what touches the disk, and answers with the outcome that `done` gets.
    using Job = std::function<bool(std::string& error)>;
    void Run(const Path& path, Job job, Completion done = {});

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
    static void PerformMade(const Path& path, std::optional<FileSystem::AtomicWrite> started,
                            const MakeBytes& make, Completion done);
    static void Report(const Path& path, bool ok, const std::string& error, Completion done);

    PathJobQueue jobs_{"background file write"};
};

} // namespace engine
