// A skeleton drawn in the 2-D world, playing named animations on the tracks of its animation state.
#pragma once

#include "engine/animation/SkeletonPlayer.h"
#include "engine/world2d/Renderer.h"

namespace engine {

class SkeletonAnimation : public Renderer, public SkeletonPlayer {
public:
    // Switches the drawing of the skeleton off or on. The animation keeps its time, and the object's
    // visibility to the cameras is still followed, so a switch that hides off-screen skeletons can bring
    // them back (a component switched off would stop being seen at all).
    void SetRendererEnabled(bool on) { rendererEnabled_ = on; }
    bool rendererEnabled() const { return rendererEnabled_; }

    // Update advances the animation each frame, unless an animator on the object drives the skeleton
    // (then the animator calls Advance, at its own speed).
    void SetDrivenByAnimator(bool driven) { driven_ = driven; }

    Bounds bounds() const override;
    bool HasContent() const override { return IsValid(); }

    void Awake() override;
    void Update() override;

private:
    bool rendererEnabled_ = true;
    bool driven_ = false;
};

} // namespace engine
