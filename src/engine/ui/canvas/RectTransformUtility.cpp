// Screen points against interface rectangles.
#include "engine/ui/canvas/RectTransformUtility.h"

#include "engine/scene/Transform.h"
#include "engine/ui/canvas/RectTransform.h"

namespace engine {

namespace {
bool Invertible(const Transform& t) {
    for (const Transform* p = &t; p; p = p->parent()) {
        if (p->localScale.x == 0 || p->localScale.y == 0) return false;
    }
    return true;
}
} // namespace

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rt, Vector2 screenPoint,
                                                              Vector2& local) {
    rt.Resolve();
    if (!Invertible(rt.transform())) return false;
    local = rt.transform().InverseTransformPoint(screenPoint).XY();
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rt, Vector2 screenPoint) {
    Vector2 local;
    return ScreenPointToLocalPointInRectangle(rt, screenPoint, local) && rt.rect().Contains(local);
}

} // namespace engine
