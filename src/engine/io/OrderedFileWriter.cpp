// Whole-file writes off the main thread, in the order they were asked for, under one lock.
#include "engine/io/OrderedFileWriter.h"

#include "engine/base/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/scene/MainThreadDispatcher.h"

#include <utility>

namespace engine {

// Queues file work by path and carries it out away from the caller, then hands the outcome to the
// main-thread dispatcher. The Write overloads wrap their arguments in a job that ends in Perform
// or PerformMade; both take WriteLock for the disk step and pass the result to Report. Run queues
// arbitrary work instead, and that job must take WriteLock itself.
OrderedFileWriter& OrderedFileWriter::Instance() {
    // The writer finishes its queue when the program ends, so what it uses must outlive it: statics
    // are destroyed in reverse order of construction.
    MainThreadDispatcher::Instance();
    FileSystem::Instance();
    static OrderedFileWriter instance;
    return instance;
}

OrderedFileWriter::~OrderedFileWriter() {
    Shutdown();
}

std::mutex& OrderedFileWriter::WriteLock() {
    static std::mutex lock;
    return lock;
}

void OrderedFileWriter::Write(const Path& path, std::string bytes, Completion done) {
    jobs_.Push(path, [path, bytes = std::move(bytes), done = std::move(done)]() mutable {
        Perform(path, bytes, std::move(done));
    });
}

void OrderedFileWriter::Write(const Path& path, MakeBytes make, Completion done) {
    jobs_.Push(path, [path, make = std::move(make), done = std::move(done)]() mutable {
        PerformMade(path, std::nullopt, make, std::move(done));
    });
}

void OrderedFileWriter::Write(FileSystem::AtomicWrite started, MakeBytes make, Completion done) {
    // Copied out first, because the lambda moves `started` while the queue still needs the path as
    // its key.
    const Path path = started.path;
    jobs_.Push(path,
               [path, started = std::move(started), make = std::move(make),
                done = std::move(done)]() mutable { PerformMade(path, started, make, std::move(done)); });
}

// Unlike the writes, a job that returns false is not logged here; its error reaches only `done`.
// An exception is logged and turned into a failure.
void OrderedFileWriter::Run(const Path& path, Job job, Completion done) {
    jobs_.Push(path, [path, job = std::move(job), done = std::move(done)]() mutable {
        std::string error;
        bool ok = false;
        try {
            ok = job(error);
        } catch (...) {
            Log::Exception("work on " + path.string(), std::current_exception());
            error = "the work on it failed";
        }
        if (done) {
            MainThreadDispatcher::Instance().Post([done = std::move(done), ok, error] { done(ok, error); });
        }
    });
}

void OrderedFileWriter::Perform(const Path& path, const std::string& bytes, Completion done) {
    std::string error;
    bool ok;
    {
        std::lock_guard write(WriteLock());
        ok = FileSystem::Instance().WriteAtomically(path, bytes, error);
    }
    // Called after the lock is released, so logging and posting do not hold up other writers.
    Report(path, ok, error, std::move(done));
}

void OrderedFileWriter::PerformMade(const Path& path, std::optional<FileSystem::AtomicWrite> started,
                                    const MakeBytes& make, Completion done) {
    FileSystem& fs = FileSystem::Instance();
    std::string bytes, error;
    try {
        // Runs outside WriteLock, so slow work on the bytes does not block others that share the
        // lock.
        bytes = make();
    } catch (...) {
        Log::Exception("making the bytes of " + path.string(), std::current_exception());
        // The temporary file already exists and its handle is open, so both must be given up when
        // there is nothing to write.
        if (started) fs.AbandonAtomicWrite(*started);
        Report(path, false, "its bytes could not be made", std::move(done));
        return;
    }
    bool ok;
    {
        std::lock_guard write(WriteLock());
        ok = started ? fs.FinishAtomicWrite(*started, bytes, error) : fs.WriteAtomically(path, bytes, error);
    }
    Report(path, ok, error, std::move(done));
}

void OrderedFileWriter::Report(const Path& path, bool ok, const std::string& error, Completion done) {
    if (!ok) Log::Error("Background write of " + path.string() + " failed: " + error);
    if (done) {
        // The outcome is captured by value, because the callback runs after this call's arguments
        // are gone.
        MainThreadDispatcher::Instance().Post([done = std::move(done), ok, error] { done(ok, error); });
    }
}

// On return the work on the path has finished, but its completion may still be waiting in the
// dispatcher.
void OrderedFileWriter::WaitFor(const Path& path) {
    jobs_.WaitFor(path);
}

void OrderedFileWriter::WaitUntilIdle() {
    jobs_.WaitUntilIdle();
}

std::size_t OrderedFileWriter::Pending() const {
    return jobs_.Pending();
}

void OrderedFileWriter::Shutdown() {
    jobs_.Shutdown();
}

} // namespace engine
