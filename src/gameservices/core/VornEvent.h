// A client-wide notice that any thread may subscribe to or raise.
#pragma once

#include "engine/base/Log.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Vorn {

// Raised on the main thread and, by the background senders, on their own threads. Subscribing swaps in
// a new handler list under the lock; raising runs the list that was current when it began, outside the
// lock, so a handler may subscribe or unsubscribe. A handler that throws is logged and the others still
// run: one faulty listener never takes the caller's own callback down with it.
template <class... Args> class VornEvent {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token Subscribe(Handler handler) {
        std::lock_guard lock(mutex_);
        auto next = std::make_shared<List>(handlers_ ? *handlers_ : List{});
        next->push_back({++lastToken_, std::move(handler)});
        handlers_ = std::move(next);
        return lastToken_;
    }

    void Unsubscribe(Token token) {
        std::lock_guard lock(mutex_);
        if (!handlers_) return;
        auto next = std::make_shared<List>(*handlers_);
        std::erase_if(*next, [token](const Entry& e) { return e.token == token; });
        handlers_ = std::move(next);
    }

    bool HasSubscribers() const {
        std::lock_guard lock(mutex_);
        return handlers_ && !handlers_->empty();
    }

    void Invoke(Args... args) const {
        std::shared_ptr<const List> current;
        {
            std::lock_guard lock(mutex_);
            current = handlers_;
        }
        if (!current) return;
        for (const Entry& entry : *current) {
            try {
                entry.handler(args...);
            } catch (...) {
                engine::Log::Exception("Vorn event handler", std::current_exception());
            }
        }
    }

    void Clear() {
        std::lock_guard lock(mutex_);
        handlers_.reset();
    }

    // Unsubscribes when it goes out of scope.
    class Subscription {
    public:
        Subscription(VornEvent& event, Handler handler)
            : event_(&event)
            , token_(event.Subscribe(std::move(handler))) {}
        ~Subscription() { event_->Unsubscribe(token_); }
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;

    private:
        VornEvent* event_;
        Token token_;
    };

private:
    struct Entry {
        Token token;
        Handler handler;
    };
    using List = std::vector<Entry>;

    mutable std::mutex mutex_;
    std::shared_ptr<const List> handlers_;
    Token lastToken_ = 0;
};

} // namespace Vorn
