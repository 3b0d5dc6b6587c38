// Conversions between screen points and interface rectangles.
#pragma once

#include "engine/math/Vector2.h"

namespace engine {

class RectTransform;

// Interface world space is screen pixels for both canvas modes, so no camera is involved.
struct RectTransformUtility {
    // The screen point in the rectangle's own space (the pivot at the origin); false when the
    // rectangle's transform cannot be inverted (a zero scale), and then `local` is unchanged.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rt, Vector2 screenPoint,
                                                   Vector2& local);
    static bool RectangleContainsScreenPoint(const RectTransform& rt, Vector2 screenPoint);
};

} // namespace engine
