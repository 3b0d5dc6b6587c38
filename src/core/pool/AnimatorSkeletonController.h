// A map skeleton driven by its animation-state machine: play by state name, restart, speed, skin, pause.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

#include <string>

namespace game {

class AnimatorSkeletonController : public engine::Component {
public:
    // Scene data; when left unset they are taken from this object as it wakes.
    engine::WeakRef<engine::Animator> animator;
    engine::WeakRef<engine::SkeletonAnimation> animatedSkeleton;

    // A state that already runs is not restarted.
    void PlayAnimation(const std::string& anim);
    // From the state's start, even when it is the current one.
    void PlayDuplicatableAnimation(const std::string& anim);
    bool IsPlayingAnimation(const std::string& anim) const;
    void SetSpeed(float speed);
    void SetMachineSkin(const std::string& skinName);
    void Pause();
    void Resume();
    // Seconds of the first clip playing on the first layer; 0 when none plays.
    float GetCurrentClipLength() const;

    void Awake() override;
};

} // namespace game
