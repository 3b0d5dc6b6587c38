// Conversions between screen points and interface rectangles.
#pragma once

#include "engine/math/Vector2.h"

namespace engine {

class RectTransform;

// The screen canvases' space is screen pixels, so no camera is involved there; a world canvas's points
// are taken into the world through the camera it takes touches by.
struct RectTransformUtility {
    // The screen point in the rectangle's own space (the pivot at the origin); false when the
    // rectangle's transform cannot be inverted (a zero scale), or it is on a world canvas with no camera,
    // and then `local` is unchanged.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rt, Vector2 screenPoint,
                                                   Vector2& local);
    static bool RectangleContainsScreenPoint(const RectTransform& rt, Vector2 screenPoint);
};

} // namespace engine
