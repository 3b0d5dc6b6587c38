// Rect masks: the visible rectangle is the intersection of every enabled mask above an object.
#include "engine/ui/canvas/RectMask2D.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/UiComponents.h"

namespace engine {

// Answers, for drawing and for touches, what the enabled masks above an object leave visible. Both
// queries walk up from the parent, so a mask never clips its own object, and a null object counts
// as unmasked.
void RectMask2D::Awake() {
    RectTransform::Of(gameObject());
}

std::optional<Rect> RectMask2D::ClipRectFor(const GameObject* go) {
    std::optional<Rect> clip;
    for (const GameObject* p = go ? go->parent() : nullptr; p; p = p->parent()) {
        auto* mask = ui::Find<RectMask2D>(p);
        if (mask == nullptr || !mask->enabled()) continue;
        auto* rt = ui::Find<RectTransform>(p);
        if (rt == nullptr) continue;
        const Rect r = rt->WorldRect();
        // Masks at 0..100 and 50..150 leave 50..100.
        clip = clip ? Rect::Intersect(*clip, r) : r;
    }
    return clip;
}

bool RectMask2D::PassesMasks(const GameObject* go, Vector2 screenPoint) {
    for (const GameObject* p = go ? go->parent() : nullptr; p; p = p->parent()) {
        auto* mask = ui::Find<RectMask2D>(p);
        if (mask == nullptr || !mask->enabled()) continue;
        auto* rt = ui::Find<RectTransform>(p);
        if (rt == nullptr) continue;
        // Tested in the mask's own space, so a rotated mask is exact here, while ClipRectFor works
        // with its bounding rectangle.
        const Vector3 local = rt->transform().InverseTransformPoint(screenPoint);
        if (!rt->rect().Contains(local.XY())) return false;
    }
    return true;
}

} // namespace engine
