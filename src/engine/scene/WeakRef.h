// A weak handle to a scene object: reads as absent once the object has been destroyed.
#pragma once

#include "engine/scene/Object.h"

#include <memory>

namespace engine {

// Delayed actions, bus handlers, tweens and routines hold their targets through this, so a target
// destroyed in the meantime is seen as absent instead of being used after it was freed.
template <class T> class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* object) { Reset(object); } // NOLINT: converts like a pointer

    void Reset(T* object = nullptr) {
        raw_ = object;
        if (object) {
            owner_ = static_cast<const Object*>(object)->weak_from_this();
        } else {
            owner_.reset();
        }
    }

    // The object, or none when it was never set, has been freed or has been destroyed.
    T* Get() const {
        if (raw_ == nullptr || owner_.expired()) return nullptr;
        if (static_cast<const Object*>(raw_)->IsDestroyed()) return nullptr;
        return raw_;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsSet() const { return raw_ != nullptr; }

    template <class U> bool operator==(const WeakRef<U>& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* raw_ = nullptr;
    std::weak_ptr<const Object> owner_;
};

} // namespace engine
