// What world and interface skeletons share: a named skeleton asset, the skin and animation it starts
// with, and the clock its animation state runs on.
#pragma once

#include "engine/animation/AnimationState.h"
#include "engine/animation/Skeleton.h"

#include <string>

namespace engine {

class SkeletonPlayer {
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

    // Advances the animation by `seconds` of its clock (before `timeScale`).
    void Advance(double seconds);

protected:
    ~SkeletonPlayer() = default;

    // On waking: the named asset (unless Initialize came first), then the starting skin and animation.
    void StartPlaying();
    // This frame's step on the clock `unscaledTime` chooses.
    double FrameSeconds() const;
    // After Initialize took new data.
    virtual void OnInitialized() {}

private:
    Skeleton skeleton_;
    AnimationState state_;
    bool initialized_ = false;
};

} // namespace engine
