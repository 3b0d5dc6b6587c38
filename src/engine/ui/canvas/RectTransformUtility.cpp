// Screen points against interface rectangles.
#include "engine/ui/canvas/RectTransformUtility.h"

#include "engine/scene/Transform.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/world2d/Camera.h"

namespace engine {

namespace {
// Maps a screen point into a rectangle's own space and tests whether it falls inside. The
// conversion turns down a transform chain with a zero x or y scale at any level, swaps pixels for
// world units on a world canvas, then applies the inverse transform. The containment test builds
// on it, so a point that cannot be converted counts as outside.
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
    Vector2 point = screenPoint;
    if (Canvas* canvas = rt.canvas(); canvas != nullptr && canvas->rootCanvas()->isWorldSpace()) {
        // A world canvas's units are the world's: the screen point goes through the camera it takes
        // touches by.
        const Camera* camera = canvas->rootCanvas()->eventCamera();
        if (camera == nullptr) return false;
        point = camera->ScreenToWorldPoint(Vector3(screenPoint)).XY();
    }
    local = rt.transform().InverseTransformPoint(point).XY();
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rt, Vector2 screenPoint) {
    Vector2 local;
    // The order matters: `local` holds a converted point only once the conversion has returned
    // true.
    return ScreenPointToLocalPointInRectangle(rt, screenPoint, local) && rt.rect().Contains(local);
}

} // namespace engine
