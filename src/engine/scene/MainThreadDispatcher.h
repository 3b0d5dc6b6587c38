// Work posted from any thread, run on the main loop when the frame drains it.
// Process-wide: created on first use, kept until the program ends; each engine empties it at start and end.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

namespace engine {

class MainThreadDispatcher {
public:
    // Frame number of "no engine running": work stamped with it may run at any drain.
    static constexpr int64_t NO_FRAME = -1;

    static MainThreadDispatcher& Instance();

    // Thread-safe. The work runs on the main thread at the next drain, never inside this call.
    void Post(std::function<void()> work);

    // Thread-safe. The work runs at the first drain of a frame after `frame` (see CurrentFrame), so
    // a completion of something started inside frame N never runs in frame N, even when it was
    // started before that frame's drain and finished on another thread in the meantime.
    void PostAfterFrame(int64_t frame, std::function<void()> work);

    // Main thread only: the number of the running (or last finished) frame, or NO_FRAME.
    static int64_t CurrentFrame();

    // Runs what was posted before this call began; work posted while draining waits for the next
    // drain, so a completion that posts another completion never runs both in one frame.
    // Returns how many items ran. Exceptions are logged and end only the item that threw.
    std::size_t Drain();

    std::size_t Pending() const;
    // Blocks until something is pending or `bound` has passed; true when something is pending.
    // For loops that step frames while waiting for another thread, so they do not spin.
    bool WaitForWork(std::chrono::milliseconds bound) const;
    // Drops everything pending (a new engine starts with an empty queue).
    void Clear();

private:
    struct Item {
        int64_t afterFrame;
        std::function<void()> work;
    };
    void Push(Item item);

    mutable std::mutex mutex_;
    mutable std::condition_variable posted_;
    std::deque<Item> queue_;
};

} // namespace engine
