// A skeleton drawn inside the interface: an interface graphic (its colour tints the skeleton) playing
// named animations on the tracks of its animation state.
#pragma once

#include "engine/AnimationState.h"
#include "engine/Graphic.h"
#include "engine/Skeleton.h"

#include <string>

namespace engine {

class SkeletonGraphic : public Graphic {
public:
    std::string skeletonName;
    std::string initialSkin;
    std::string startingAnimation;
    bool startingLoop = true;
    float timeScale = 1;
    // Interface pieces often animate while the game is paused.
    bool unscaledTime = false;

    void Initialize(SkeletonDataPtr data);
    bool IsValid() const { return skeleton_.data() != nullptr; }
    AnimationState& animationState() { return state_; }
    Skeleton& skeleton() { return skeleton_; }

    // Rebuilds the drawn mesh at once (after a skin change, before the next frame draws).
    void UpdateMesh() { ++meshBuilds_; }
    int meshBuilds() const { return meshBuilds_; }

    void Awake() override;
    void Update() override;

private:
    Skeleton skeleton_;
    AnimationState state_;
    int meshBuilds_ = 0;
    bool initialized_ = false;
};

} // namespace engine
