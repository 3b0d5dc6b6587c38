// A main-thread notice of the house ads: handlers run in subscription order and their exceptions reach
// the one who raised it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace Vorn::Ads {

// Unlike the client's thread-safe notices this one does not swallow a handler's exception: a show
// whose handler fails is reported as a failed opening.
template <class... Args> class AdEvent {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token Subscribe(Handler handler) {
        handlers_.push_back({++lastToken_, std::move(handler)});
        return lastToken_;
    }
    void Unsubscribe(Token token) {
        std::erase_if(handlers_, [token](const Entry& e) { return e.token == token; });
    }
    bool HasSubscribers() const { return !handlers_.empty(); }
    void Clear() { handlers_.clear(); }

    // Runs the handlers subscribed when it began; one may subscribe or unsubscribe meanwhile.
    void Invoke(Args... args) const {
        const std::vector<Entry> current = handlers_;
        for (const Entry& entry : current)
            entry.handler(args...);
    }

private:
    struct Entry {
        Token token;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    Token lastToken_ = 0;
};

} // namespace Vorn::Ads
