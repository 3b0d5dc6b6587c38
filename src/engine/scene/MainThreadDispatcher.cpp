// Work posted from any thread, run on the main loop when the frame drains it.
#include "engine/scene/MainThreadDispatcher.h"

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"

namespace engine {

// Queues work from any thread under a mutex and runs it on the thread that calls Drain. An item
// may carry a frame number, which holds it back until a later frame; other items run at the next
// drain.
MainThreadDispatcher& MainThreadDispatcher::Instance() {
    static MainThreadDispatcher instance;
    return instance;
}

void MainThreadDispatcher::Post(std::function<void()> work) {
    PostAfterFrame(NO_FRAME, std::move(work));
}

void MainThreadDispatcher::PostAfterFrame(int64_t frame, std::function<void()> work) {
    if (!work) return;
    Push({frame, std::move(work)});
}

void MainThreadDispatcher::Push(Item item) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(item));
    }
    // Notified after the lock is released, so a woken waiter need not block on it.
    posted_.notify_all();
}

int64_t MainThreadDispatcher::CurrentFrame() {
    return Engine::HasCurrent() ? Engine::Current().frameCount() : NO_FRAME;
}

std::size_t MainThreadDispatcher::Drain() {
    std::deque<Item> batch;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole queue lets work run without the lock, so it may post again; what it
        // posts waits for the next drain.
        batch.swap(queue_);
    }
    const int64_t frame = CurrentFrame();
    std::deque<Item> early;
    std::size_t ran = 0;
    for (auto& item : batch) {
        // Work posted for frame 10 is held during frame 10 and runs from frame 11. Without a
        // current engine nothing is held back.
        if (frame != NO_FRAME && item.afterFrame != NO_FRAME && item.afterFrame >= frame) {
            early.push_back(std::move(item));
            continue;
        }
        // Counted before the call, so work that throws is included; the exception is logged and
        // the rest still runs.
        ++ran;
        try {
            item.work();
        } catch (...) {
            Log::Exception("main-thread work", std::current_exception());
        }
    }
    if (!early.empty()) {
        // Put back in front of what arrived meanwhile, so posting order is kept.
        std::lock_guard lock(mutex_);
        for (auto it = early.rbegin(); it != early.rend(); ++it)
            queue_.push_front(std::move(*it));
    }
    return ran;
}

std::size_t MainThreadDispatcher::Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

bool MainThreadDispatcher::WaitForWork(std::chrono::milliseconds bound) const {
    std::unique_lock lock(mutex_);
    // Checks the queue before sleeping and after each wake, so earlier posts and spurious wakes
    // are handled; false means the bound passed with nothing queued.
    return posted_.wait_for(lock, bound, [this] { return !queue_.empty(); });
}

void MainThreadDispatcher::Clear() {
    std::deque<Item> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(queue_);
    }
    // Destroyed outside the lock: a captured object's destructor may post again.
}

} // namespace engine
