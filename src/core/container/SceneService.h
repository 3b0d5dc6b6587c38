// Base of the scene services: one live instance each, reached through the static Instance().
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

namespace game {

// The instance registers itself when it wakes (so it is found from any other component's Awake that
// runs after it, and from every OnEnable and Start) and runs its OnRegistration hook. A newer instance
// replaces an older one; a destroyed instance reads as none.
template <class T> class SceneService : public engine::Component {
public:
    static T* Instance() { return instance_.Get(); }

    void Awake() override {
        instance_ = static_cast<T*>(this);
        OnRegistration();
    }
    void OnDestroy() override {
        if (instance_.Get() == static_cast<T*>(this)) instance_.Reset();
    }

protected:
    virtual void OnRegistration() {}

private:
    static inline engine::WeakRef<T> instance_;
};

} // namespace game
