// One registered implementation of an interface that a lower unit declares and a higher one fills: the
// implementation registers itself when it starts and withdraws when it goes. A registrant tied to a scene
// object reads as none once that object is destroyed, even before it withdrew, so nothing calls a
// destroyed object.
#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/WeakRef.h"

namespace game {

template <class Interface> class SeamSlot {
public:
    // None before a registration, after the registrant withdrew, or once the object it is tied to was
    // destroyed.
    Interface* Get() const {
        if (current_ == nullptr || (tied_ && owner_.Get() == nullptr)) return nullptr;
        return current_;
    }

    // A newer registration replaces an older one. `owner` is the scene object whose life the registration
    // follows (a component registers itself); a registrant without one withdraws before it is destroyed.
    void Register(Interface* implementation, const engine::Object* owner) {
        current_ = implementation;
        owner_.Reset(owner);
        tied_ = true;
    }
    void Register(Interface* implementation) {
        current_ = implementation;
        owner_.Reset();
        tied_ = false;
    }
    // Only the registered implementation withdraws itself; a newer one stays.
    void Withdraw(const Interface* implementation) {
        if (current_ != implementation) return;
        current_ = nullptr;
        owner_.Reset();
        tied_ = false;
    }

private:
    Interface* current_ = nullptr;
    engine::WeakRef<const engine::Object> owner_;
    bool tied_ = false;
};

} // namespace game
