// One worker thread that runs jobs first come, first served, each for one file path.
#include "engine/base/PathJobQueue.h"

#include "engine/base/Log.h"

#include <utility>

namespace engine {

namespace {

std::string KeyOf(const std::filesystem::path& path) {
    return path.lexically_normal().string();
}

} // namespace

PathJobQueue::PathJobQueue(std::string name)
    : name_(std::move(name)) {}

PathJobQueue::~PathJobQueue() {
    Shutdown();
}

void PathJobQueue::Push(const Path& path, Job job) {
    {
        std::lock_guard lock(mutex_);
        if (!stopped_) {
            const std::string key = KeyOf(path);
            ++pendingByPath_[key];
            ++pending_;
            queue_.push_back(Entry{key, std::move(job)});
            if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
            wake_.notify_one();
            return;
        }
    }
    job();
}

void PathJobQueue::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopped_ || !queue_.empty(); });
        if (queue_.empty()) return; // stopping, and everything has run
        Entry entry = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        try {
            entry.job();
        } catch (...) {
            Log::Exception(name_, std::current_exception());
        }
        lock.lock();
        if (--pendingByPath_[entry.key] == 0) pendingByPath_.erase(entry.key);
        --pending_;
        settled_.notify_all();
    }
}

void PathJobQueue::WaitFor(const Path& path) {
    const std::string key = KeyOf(path);
    std::unique_lock lock(mutex_);
    settled_.wait(lock, [&] { return pendingByPath_.find(key) == pendingByPath_.end(); });
}

void PathJobQueue::WaitUntilIdle() {
    std::unique_lock lock(mutex_);
    settled_.wait(lock, [&] { return pending_ == 0; });
}

std::size_t PathJobQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return pending_;
}

void PathJobQueue::Shutdown() {
    std::thread worker;
    {
        std::lock_guard lock(mutex_);
        if (stopped_) return;
        stopped_ = true;
        worker = std::move(worker_);
        wake_.notify_all();
    }
    if (worker.joinable()) worker.join();
}

} // namespace engine
