// What a tween drives, for stopping by target and for ending silently when the target goes.
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

#include <memory>

namespace engine {

// A key that groups tweens (stop every tween of this target) and a weak handle to the scene object that
// owns it. A transform is its object's node: tweens of the node are keyed by the transform, tweens of a
// component's own values (a camera's size, a group's alpha) by the component, so stopping the node's
// tweens leaves the component's running.
class TweenTarget {
public:
    TweenTarget() = default;
    TweenTarget(const Transform& transform) // NOLINT: converts like a pointer
        : key_(&transform)
        , owner_(transform.gameObject()) {
        if (owner_) life_ = owner_->weak_from_this();
    }
    TweenTarget(const GameObject* node) // NOLINT: an object's node is its transform
        : key_(node ? &node->transform() : nullptr)
        , owner_(node) {
        if (owner_) life_ = owner_->weak_from_this();
    }
    TweenTarget(const Object* object) // NOLINT: components and other scene objects
        : key_(object)
        , owner_(object) {
        if (owner_) life_ = owner_->weak_from_this();
    }

    bool IsSet() const { return key_ != nullptr; }
    const void* key() const { return key_; }
    // False once the owning object has been destroyed (or freed); a target never set counts as alive.
    bool IsAlive() const { return owner_ == nullptr || (!life_.expired() && !owner_->IsDestroyed()); }
    bool operator==(const TweenTarget& other) const { return key_ == other.key_; }

private:
    const void* key_ = nullptr;
    const Object* owner_ = nullptr;
    std::weak_ptr<const Object> life_;
};

} // namespace engine
