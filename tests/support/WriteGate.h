// A gate that a fake disk puts in front of its background writes, so a test decides when queued writes
// may land instead of slowing them down with waits on the wall clock.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace testsupport {

class WriteGate {
public:
    // Writes reaching the gate from now on wait until Release.
    void Hold() {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void Release() {
        {
            std::lock_guard lock(mutex_);
            held_ = false;
        }
        changed_.notify_all();
    }

    // Called by the disk on the writing thread. A gate left held lets the write through after a bound,
    // so a faulty test ends instead of hanging.
    void Pass() {
        std::unique_lock lock(mutex_);
        if (!held_) return;
        ++waiting_;
        changed_.notify_all();
        changed_.wait_for(lock, kBound, [this] { return !held_; });
        --waiting_;
    }

    // Waits (bounded) until `count` writes are held at the gate; false when they did not come.
    bool WaitUntilWaiting(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kBound, [&] { return waiting_ >= count; });
    }

private:
    static constexpr std::chrono::seconds kBound{5};
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    int waiting_ = 0;
};

} // namespace testsupport
