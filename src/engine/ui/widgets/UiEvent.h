// A listener list for interface events (button clicks, value changes) that listeners join and leave at run
// time.
#pragma once

#include "engine/base/Event.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

template <class... Args> class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    using Token = uint64_t;

    // The token removes the listener again; `lifetime`, when given, ends it with its owner.
    Token AddListener(Listener listener, std::weak_ptr<const void> lifetime = {}) {
        return event_.Subscribe(std::move(listener), std::move(lifetime));
    }
    void RemoveListener(Token token) { event_.Unsubscribe(token); }
    void RemoveAllListeners() { event_.Clear(); }
    std::size_t listenerCount() const { return event_.Count(); }
    // Listeners run in the order they were added; one that throws is logged and the rest still run.
    void Invoke(Args... args) const { event_.Invoke(args...); }

private:
    Event<Args...> event_;
};

} // namespace engine
