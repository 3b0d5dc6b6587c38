// Whole-file writes off the main thread, in the order they were asked for, under one lock.
#include "engine/OrderedFileWriter.h"

#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/MainThreadDispatcher.h"

namespace engine {

namespace {

// Makes spellings of one path share a key: "a/./b" and "a/x/../b" both become "a/b". It works on
// the text alone, so a relative and an absolute path to the same file keep different keys.
std::string KeyOf(const std::filesystem::path& path) {
    return path.lexically_normal().string();
}

} // namespace

OrderedFileWriter& OrderedFileWriter::Instance() {
    // The writer finishes its queue when the program ends, so what it uses must outlive it: statics
    // are destroyed in reverse order of construction.
    MainThreadDispatcher::Instance();
    FileSystem::Current();
    static OrderedFileWriter instance;
    return instance;
}

OrderedFileWriter::~OrderedFileWriter() {
    Shutdown();
}

// One lock for the whole program, taken around each write. Code that holds it must not call
// WaitFor or WaitUntilIdle, since the worker needs it to finish the job being waited for.
std::mutex& OrderedFileWriter::WriteLock() {
    static std::mutex lock;
    return lock;
}

void OrderedFileWriter::Write(const Path& path, std::string bytes, Completion done) {
    Job job{path, KeyOf(path), std::move(bytes), std::move(done)};
    {
        std::unique_lock lock(mutex_);
        if (!stopped_) {
            // Counted under the same lock that queues the job, so a WaitFor right after Write
            // cannot miss it. The key is used before the job is moved away.
            ++pendingByPath_[job.key];
            ++pending_;
            queue_.push_back(std::move(job));
            // The thread starts with the first write; a writer that is never used has none.
            if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
            wake_.notify_one();
            return;
        }
    }
    // After Shutdown there is no worker, so the write happens on the caller's thread before Write
    // returns. The job was not moved from on this path and does not show in Pending.
    Perform(job);
}

void OrderedFileWriter::Perform(Job& job) {
    std::string error;
    bool ok;
    {
        std::lock_guard write(WriteLock());
        ok = FileSystem::Current().WriteAtomically(job.path, job.bytes, error);
    }
    if (!ok) Log::Error("Background write of " + job.path.string() + " failed: " + error);
    if (job.done) {
        // The completion runs at a later drain of the dispatcher. WaitFor returning therefore
        // means the write was attempted, not that `done` has run.
        MainThreadDispatcher::Instance().Post([done = std::move(job.done), ok, error] { done(ok, error); });
    }
}

void OrderedFileWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // Stopping alone does not end the loop: with three jobs queued at Shutdown, all three are
        // performed before the queue is found empty.
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return; // stopping, and everything is written
        Job job = std::move(queue_.front());
        queue_.pop_front();
        // Released during the disk work so that Write and Pending do not block on it. The job
        // still counts as pending meanwhile.
        lock.unlock();
        try {
            Perform(job);
        } catch (...) {
            Log::Exception("background file write", std::current_exception());
        }
        lock.lock();
        // The entry must go at zero because WaitFor tests for the key's presence. Two writes to
        // one path count 2, then 1, then the key is erased.
        if (--pendingByPath_[job.key] == 0) pendingByPath_.erase(job.key);
        --pending_;
        settled_.notify_all();
    }
}

void OrderedFileWriter::WaitFor(const Path& path) {
    const std::string key = KeyOf(path);
    std::unique_lock lock(mutex_);
    settled_.wait(lock, [&] { return pendingByPath_.find(key) == pendingByPath_.end(); });
}

void OrderedFileWriter::WaitUntilIdle() {
    std::unique_lock lock(mutex_);
    settled_.wait(lock, [&] { return pending_ == 0; });
}

std::size_t OrderedFileWriter::Pending() const {
    std::lock_guard lock(mutex_);
    return pending_;
}

// A second call returns at once. The worker is moved out under the lock but joined outside it,
// because Run needs the same mutex to finish its queue.
void OrderedFileWriter::Shutdown() {
    std::thread worker;
    {
        std::lock_guard lock(mutex_);
        if (stopped_) return;
        stopping_ = true;
        stopped_ = true;
        worker = std::move(worker_);
        wake_.notify_all();
    }
    if (worker.joinable()) worker.join();
}

} // namespace engine
