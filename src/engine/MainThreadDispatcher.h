// Work posted from any thread, run on the main loop when the frame drains it.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace engine {

class MainThreadDispatcher {
public:
    static MainThreadDispatcher& Instance();

    // Thread-safe. The work runs on the main thread at the next drain, never inside this call.
    void Post(std::function<void()> work);

    // Runs what was posted before this call began; work posted while draining waits for the next
    // drain, so a completion that posts another completion never runs both in one frame.
    // Returns how many items ran. Exceptions are logged and end only the item that threw.
    std::size_t Drain();

    std::size_t Pending() const;
    // Drops everything pending (a new engine starts with an empty queue).
    void Clear();

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
};

} // namespace engine
