// Reads the fingers on the screen as camera gestures and hands them to the TouchCamera of its own object:
// one finger dragged past a few pixels pans (the world point under it follows it), two fingers pinch
// (the camera zooms by how much they spread, around their middle). The window turns the mouse wheel into
// a pinch, so the wheel zooms too. Touches that went down on the interface belong to it and are left
// out. While either component is off nothing moves, and a gesture in progress starts again from where the
// fingers are when both are back on.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace engine {

class TouchInputController : public Component {
public:
    // A single finger must move this many pixels from its press before it pans: a tap does not shake the
    // camera.
    float dragStartDistance = 5;

    void Update() override;
    void OnDisable() override { Reset(); }

private:
    void Reset();

    int dragFinger_ = -1;
    bool dragging_ = false;
    Vector2 dragStart_;
    Vector2 dragLast_;
    int pinchFingers_[2] = {-1, -1};
    float pinchLastSpan_ = 0;
};

} // namespace engine
