// A notice with subscribers: delivered in subscription order to the subscribers present when it was
// raised; one that unsubscribes meanwhile is skipped.
#pragma once

#include "engine/base/Log.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = uint64_t;

    // `lifetime`, when given, ends the subscription once the token it was taken from is gone.
    Token Subscribe(Handler handler, std::weak_ptr<const void> lifetime = {}) {
        const Token token = ++lastToken_;
        const bool bound = !lifetime.expired();
        entries_.push_back({token, std::move(handler), std::move(lifetime), bound});
        return token;
    }

    void Unsubscribe(Token token) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->token == token) {
                entries_.erase(it);
                return;
            }
        }
    }

    // Each handler runs in its own guard: one that throws is logged and the others still run.
    void Invoke(Args... args) const {
        const auto copy = entries_;
        for (const auto& entry : copy) {
            if (entry.bound && entry.lifetime.expired()) continue;
            if (!StillSubscribed(entry.token)) continue;
            try {
                entry.handler(args...);
            } catch (...) {
                Log::Exception("event handler", std::current_exception());
            }
        }
    }

    std::size_t Count() const { return entries_.size(); }
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        Token token;
        Handler handler;
        std::weak_ptr<const void> lifetime;
        bool bound;
    };
    bool StillSubscribed(Token token) const {
        for (const auto& entry : entries_) {
            if (entry.token == token) return true;
        }
        return false;
    }
    std::vector<Entry> entries_;
    Token lastToken_ = 0;
};

} // namespace engine
