// Combining canvas groups up the hierarchy.
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/UiComponents.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/canvas/UiMath.h"

#include <typeinfo>

namespace engine {

namespace {
// Calls fn for every enabled group from `go` upwards; stops after an object whose group ignores its parents.
template <class Fn> void ForGroups(const GameObject* go, Fn fn) {
    for (; go; go = go->parent()) {
        bool stop = false;
        for (const auto& c : go->components()) {
            const Component& component = *c;
            // CanvasGroup is final, so comparing the exact type misses no group and makes the
            // static_cast below valid.
            if (typeid(component) != typeid(CanvasGroup)) continue;
            auto* g = static_cast<const CanvasGroup*>(c.get());
            if (!g->enabled() || g->IsMarkedForDestroy()) continue;
            fn(*g);
            // Only noted here, so other groups on the same object still count. A disabled group
            // never gets this far and cannot stop the walk.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}
} // namespace

Tween CanvasGroup::Fade(float to, double duration) {
    CanvasGroup* self = this;
    // The lambdas hold a raw pointer; passing this component as the target keeps them from being
    // called after it is gone.
    return Tweens::To<float>(
        this, "alpha", [self] { return self->alpha; }, [self](float v) { self->alpha = v; }, to, duration);
}

// Each alpha is clamped before multiplying: 0.5 under 0.5 gives 0.25, and 1.5 counts as 1. Without
// groups the result is 1.
float CanvasGroup::AlphaOf(const GameObject* go) {
    float a = 1;
    ForGroups(go, [&a](const CanvasGroup& g) { a *= ui::Clamp01(g.alpha); });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    bool ok = true;
    ForGroups(go, [&ok](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
    bool ok = true;
    ForGroups(go, [&ok](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

} // namespace engine
