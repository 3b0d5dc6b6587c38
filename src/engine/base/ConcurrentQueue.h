// A first-in-first-out queue that many threads may push to and pop from at once.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace engine {

// One lock around a deque: the queues here carry analytics events and completions, a few per
// frame, so a lock held for a push or a pop never shows up next to the work they stand for.
template <class T> class ConcurrentQueue {
public:
    void Push(T value) {
        {
            std::lock_guard lock(mutex_);
            items_.push_back(std::move(value));
        }
        available_.notify_one();
    }

    // Appends all of `values` as one block: no other push lands between them.
    void PushRange(std::vector<T> values) {
        if (values.empty()) return;
        {
            std::lock_guard lock(mutex_);
            for (auto& value : values)
                items_.push_back(std::move(value));
        }
        available_.notify_all();
    }

    std::optional<T> TryPop() {
        std::lock_guard lock(mutex_);
        if (items_.empty()) return std::nullopt;
        T value = std::move(items_.front());
        items_.pop_front();
        return value;
    }

    // Takes up to `limit` items from the front in order, in one step.
    std::vector<T> TryPopUpTo(std::size_t limit) {
        std::vector<T> out;
        std::lock_guard lock(mutex_);
        while (out.size() < limit && !items_.empty()) {
            out.push_back(std::move(items_.front()));
            items_.pop_front();
        }
        return out;
    }

    std::vector<T> PopAll() { return TryPopUpTo(static_cast<std::size_t>(-1)); }

    // Waits at most `bound` for an item.
    template <class Rep, class Period> std::optional<T> PopWait(std::chrono::duration<Rep, Period> bound) {
        std::unique_lock lock(mutex_);
        if (!available_.wait_for(lock, bound, [this] { return !items_.empty(); })) return std::nullopt;
        T value = std::move(items_.front());
        items_.pop_front();
        return value;
    }

    std::size_t Size() const {
        std::lock_guard lock(mutex_);
        return items_.size();
    }
    bool Empty() const { return Size() == 0; }

    void Clear() {
        std::deque<T> dropped;
        std::lock_guard lock(mutex_);
        dropped.swap(items_);
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable available_;
    std::deque<T> items_;
};

} // namespace engine
