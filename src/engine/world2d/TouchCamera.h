// The player's hand on the map camera: pans and zooms the camera of its own object by world deltas and
// zoom factors, and keeps it inside hard boundaries. The gestures come from a TouchInputController on
// the same object; switching either component off stops the player's control.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera;

class TouchCamera : public Component {
public:
    // Where the camera's centre may go (x and y; its depth never changes).
    Vector2 boundaryMin{-10, -10};
    Vector2 boundaryMax{10, 10};
    // When set, the boundaries hold the whole view instead of its centre alone: the centre keeps half the
    // view's width and height away from them, and a view wider or taller than they are is centred on them.
    // The view is brought back inside them whenever the component comes on, as after a camera move made
    // while the player's hand was off the camera.
    bool boundariesHoldView = false;
    // The orthographic sizes a zoom stays between.
    float minZoom = 3;
    float maxZoom = 10;

    // The camera of its own object; none when it has none.
    Camera* cam() const;
    // Moves the camera by the world delta, then clamps it.
    void Pan(Vector2 worldDelta);
    // Divides the camera's size by `factor` (above 1 zooms in), clamped to [minZoom, maxZoom], keeping the
    // world point under `screenFocus` where it is on the screen; then clamps the position.
    void Zoom(float factor, Vector2 screenFocus);
    // Puts the camera's x and y back inside the boundaries.
    void ClampToBoundaries();

    void OnEnable() override;
};

} // namespace engine
