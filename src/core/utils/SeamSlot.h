// One registered implementation of an interface that a lower unit declares and a higher one fills: the
// implementation registers itself when it starts and withdraws when it goes. One that is gone reads as
// none even before it withdrew, so nothing calls a destroyed object.
#pragma once

#include <memory>

namespace game {

template <class Interface> class SeamSlot {
public:
    // None before a registration, after the registrant withdrew, or once its lifetime ended.
    Interface* Get() const {
        if (current_ == nullptr || (tracked_ && lifetime_.expired())) return nullptr;
        return current_;
    }

    // A newer registration replaces an older one. `lifetime` is the registrant's own (a component's
    // Lifetime()); a registrant without one must withdraw before it is destroyed.
    void Register(Interface* implementation, std::weak_ptr<const void> lifetime) {
        current_ = implementation;
        lifetime_ = std::move(lifetime);
        tracked_ = true;
    }
    void Register(Interface* implementation) {
        current_ = implementation;
        lifetime_.reset();
        tracked_ = false;
    }
    // Only the registered implementation withdraws itself; a newer one stays.
    void Withdraw(const Interface* implementation) {
        if (current_ != implementation) return;
        current_ = nullptr;
        lifetime_.reset();
        tracked_ = false;
    }

private:
    Interface* current_ = nullptr;
    std::weak_ptr<const void> lifetime_;
    bool tracked_ = false;
};

} // namespace game
