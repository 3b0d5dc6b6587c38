// An orthographic camera: what part of the world the screen shows, and conversions between the two.
//
// Screen positions are pixels from the bottom-left corner, y up; viewport positions are 0..1 across the
// screen. The camera looks along +z from its position; it does not rotate. A screen point's z is the
// distance in front of the camera, as a world point's z minus the camera's.
#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/LayerMask.h"

#include <vector>

namespace engine {

class Camera : public Component {
public:
    static constexpr float kMinOrthographicSize = 1e-4f;

    // Half the height of the view in world units (tweened by zooms).
    float orthographicSize = 5;
    // Layers drawn (see LayerMask); a renderer on another layer is not drawn nor seen by this camera.
    int32_t cullingMask = LayerMask::kEverything;
    float depth = 0; // cameras draw in increasing depth
    Color backgroundColor = Color::black();

    // The first enabled camera on an active object tagged "MainCamera", in the order they were enabled;
    // none when there is no such camera.
    static Camera* main();
    // Every enabled camera on an active object, in the order they were enabled.
    static std::vector<Camera*> allCameras();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const; // width / height

    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const {
        return ScreenToWorldPoint(ViewportToScreenPoint(viewport));
    }
    Vector3 WorldToViewportPoint(Vector3 world) const {
        return ScreenToViewportPoint(WorldToScreenPoint(world));
    }

    // The world rectangle the camera shows (z: the camera's).
    Bounds ViewBounds() const;
    bool Sees(int layer) const { return LayerMask::Includes(cullingMask, layer); }

    // Subclasses that override these call them: they list the component with its world.
    void OnEnable() override;
    void OnDisable() override;

private:
    float SafeSize() const;
};

} // namespace engine
