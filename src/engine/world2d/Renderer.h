// Base of everything drawn in the 2-D world: sorting layer and order, visibility to the cameras.
#pragma once

#include "engine/math/Bounds.h"
#include "engine/scene/Component.h"

#include <string>

namespace engine {

class Renderer : public Component {
public:
    // Drawing order: sorting layer by name (SortingLayers), then order, then nearer z (smaller) in front.
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    // World extent of what is drawn.
    virtual Bounds bounds() const = 0;
    // False when there is nothing to draw (a sprite renderer without a sprite): never visible then.
    virtual bool HasContent() const { return true; }

    // Whether some camera saw it at the last visibility pass (once per frame, after LateUpdate).
    bool isVisible() const { return visible_; }

    // Subclasses that override these call them: they list the component with its world.
    void OnEnable() override;

protected:
    // What bounds() reads besides the transform chain, for the visibility pass that keeps each renderer's
    // bounds between frames: records it and answers whether it is what was recorded last time. The pass
    // computes the bounds again when this says changed or the transform was marked moved. The default
    // keeps nothing: such a renderer's bounds are computed at every pass.
    virtual bool KeepShape() { return false; }

private:
    friend class RenderWorld;
    bool visible_ = false;
    bool listed_ = false; // in the render world's list
    bool moved_ = true;   // the transform was marked moved since keptBounds_ was computed (or none was)
    Bounds keptBounds_{};
};

// Components on a renderer's object that implement this hear when it starts or stops being seen by every
// camera (a disabled or hidden renderer stops being seen).
class VisibilityListener {
public:
    virtual ~VisibilityListener() = default;
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
};

} // namespace engine
