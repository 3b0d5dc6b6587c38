// Short-lived background threads that never hold up the end of the process.
#include "engine/base/BackgroundThreads.h"

#include "engine/base/Log.h"

#include <condition_variable>
#include <list>
#include <mutex>
#include <system_error>
#include <thread>

namespace engine {

struct BackgroundThreads::Shared {
    struct Entry {
        std::string name;
        std::thread thread;
        bool finished = false;
    };

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::list<Entry> entries; // list: an entry never moves while its thread refers to it
    std::stop_source stop;
    bool shutDown = false;
    std::size_t running = 0;

    // Joins threads whose work has ended; with the lock held. Their join returns at once.
    void ReapFinished() {
        for (auto it = entries.begin(); it != entries.end();) {
            if (it->finished) {
                if (it->thread.joinable()) it->thread.join();
                it = entries.erase(it);
            } else {
                ++it;
            }
        }
    }
};

BackgroundThreads::BackgroundThreads()
    : shared_(std::make_shared<Shared>()) {}

// Quiet: the process-wide instance ends among the static destructors, perhaps after the log's.
BackgroundThreads::~BackgroundThreads() {
    Stop(EXIT_BOUND);
}

BackgroundThreads& BackgroundThreads::Instance() {
    static BackgroundThreads instance;
    return instance;
}

bool BackgroundThreads::Start(std::string name, Work work) {
    if (!work) return false;
    std::unique_lock lock(shared_->mutex);
    shared_->ReapFinished();
    if (shared_->shutDown) {
        lock.unlock();
        Log::Warning("background work \"" + name + "\" refused: shutting down");
        return false;
    }
    auto& entry = shared_->entries.emplace_back();
    entry.name = name;
    auto* entryPtr = &entry;
    std::shared_ptr<Shared> shared = shared_;
    const std::stop_token token = shared_->stop.get_token();
    try {
        entry.thread = std::thread([shared, entryPtr, token, name, work = std::move(work)]() mutable {
            try {
                work(token);
            } catch (...) {
                Log::Exception("background work \"" + name + "\"", std::current_exception());
            }
            work = nullptr; // release what the work captured before saying it is done
            std::lock_guard doneLock(shared->mutex);
            entryPtr->finished = true;
            --shared->running;
            shared->changed.notify_all();
        });
    } catch (const std::system_error& e) {
        shared_->entries.pop_back();
        lock.unlock();
        Log::Error("background work \"" + name + "\" could not start a thread: " + e.what());
        return false;
    }
    ++shared_->running;
    return true;
}

std::size_t BackgroundThreads::Running() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->running;
}

bool BackgroundThreads::WaitUntilIdle(std::chrono::milliseconds bound) const {
    std::unique_lock lock(shared_->mutex);
    return shared_->changed.wait_for(lock, bound, [this] { return shared_->running == 0; });
}

std::size_t BackgroundThreads::Shutdown(std::chrono::milliseconds bound) {
    const std::size_t left = Stop(bound);
    if (left > 0)
        Log::Warning("background work still running at shutdown: " + std::to_string(left) +
                     " thread(s) detached");
    return left;
}

std::size_t BackgroundThreads::Stop(std::chrono::milliseconds bound) {
    std::unique_lock lock(shared_->mutex);
    shared_->shutDown = true;
    lock.unlock();
    shared_->stop.request_stop();
    lock.lock();
    shared_->changed.wait_for(lock, bound, [this] { return shared_->running == 0; });
    shared_->ReapFinished();
    const std::size_t left = shared_->entries.size();
    for (auto& entry : shared_->entries) {
        if (entry.thread.joinable()) entry.thread.detach();
    }
    return left;
}

bool BackgroundThreads::IsShutDown() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->shutDown;
}

} // namespace engine
