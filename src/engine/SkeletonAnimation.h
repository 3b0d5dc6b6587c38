// A skeleton drawn in the 2-D world, playing named animations on the tracks of its animation state.
#pragma once

#include "engine/AnimationState.h"
#include "engine/Renderer.h"
#include "engine/Skeleton.h"

#include <string>

namespace engine {

class SkeletonAnimation : public Renderer {
public:
    // Set by templates before the object wakes: the asset by name (AnimationLibrary), and optionally the
    // skin and the animation it starts with on track 0.
    std::string skeletonName;
    std::string initialSkin;
    std::string startingAnimation;
    bool startingLoop = true;

    // Scales the animation time of this skeleton (on top of the state's own time scale).
    float timeScale = 1;
    // Real time instead of game time (interface pieces that play while the game is paused).
    bool unscaledTime = false;

    // Uses `data` from now on: the skin goes back to the default and every track is cleared.
    void Initialize(SkeletonDataPtr data);
    bool IsValid() const { return skeleton_.data() != nullptr; }

    AnimationState& animationState() { return state_; }
    const AnimationState& animationState() const { return state_; }
    Skeleton& skeleton() { return skeleton_; }
    const Skeleton& skeleton() const { return skeleton_; }

    // Switches the drawing of the skeleton off or on. The animation keeps its time, and the object's
    // visibility to the cameras is still followed, so a switch that hides off-screen skeletons can bring
    // them back (a component switched off would stop being seen at all).
    void SetRendererEnabled(bool on) { rendererEnabled_ = on; }
    bool rendererEnabled() const { return rendererEnabled_; }

    // Advances the animation by `seconds` of its clock (before `timeScale`). Update does this each frame,
    // unless an animator on the object drives the skeleton (then the animator does, at its own speed).
    void Advance(double seconds);
    void SetDrivenByAnimator(bool driven) { driven_ = driven; }

    Bounds bounds() const override;
    bool HasContent() const override { return IsValid(); }

    void Awake() override;
    void Update() override;

private:
    Skeleton skeleton_;
    AnimationState state_;
    bool rendererEnabled_ = true;
    bool driven_ = false;
    bool initialized_ = false;
};

} // namespace engine
