// Whom a pending completion belongs to: once the owner is gone, the completion never runs.
#pragma once

#include "engine/scene/Object.h"

#include <memory>

namespace engine {

// Either nobody (the completion runs unless its request is aborted), a lifetime token (a
// weak_ptr: gone once it expires), or a scene object (gone once it is freed or destroyed).
class CallbackOwner {
public:
    CallbackOwner() = default;
    CallbackOwner(std::weak_ptr<const void> token)
        : token_(std::move(token))
        , kind_(Kind::Token) {} // NOLINT
    template <class T>
    CallbackOwner(const std::shared_ptr<T>& token)
        : CallbackOwner(std::weak_ptr<const void>(token)) {} // NOLINT
    // An absent object counts as already gone.
    CallbackOwner(const Object* object) // NOLINT: a component passes `this`
        : object_(object)
        , kind_(Kind::Object) {
        if (object != nullptr) objectToken_ = object->weak_from_this();
    }

    bool IsGone() const {
        switch (kind_) {
        case Kind::None:
            return false;
        case Kind::Token:
            return token_.expired();
        case Kind::Object:
            return object_ == nullptr || objectToken_.expired() || object_->IsDestroyed();
        }
        return true;
    }
    bool HasOwner() const { return kind_ != Kind::None; }

private:
    enum class Kind { None, Token, Object };
    std::weak_ptr<const void> token_;
    const Object* object_ = nullptr;
    std::weak_ptr<const Object> objectToken_;
    Kind kind_ = Kind::None;
};

} // namespace engine
