// Skeleton playing: set up from its asset on waking, advanced on its clock.
#include "engine/animation/SkeletonPlayer.h"

#include "engine/animation/AnimationLibrary.h"
#include "engine/scene/Time.h"

namespace engine {

// Gives the animation state and the skeleton the same asset, then applies the starting skin and
// animation and feeds scaled time to the state. Initialize marks itself done even for null data,
// which keeps StartPlaying from looking the asset up by name.
void SkeletonPlayer::Initialize(SkeletonDataPtr data) {
    initialized_ = true;
    state_.SetData(data);
    skeleton_.SetData(std::move(data));
    OnInitialized();
}

void SkeletonPlayer::StartPlaying() {
    if (!initialized_ && !skeletonName.empty())
        Initialize(AnimationLibrary::Current().GetSkeleton(skeletonName));
    if (!IsValid()) return;
    // Must follow Initialize, because taking new data clears the skin.
    if (!initialSkin.empty()) skeleton_.SetSkin(initialSkin);
    if (!startingAnimation.empty()) state_.SetAnimation(0, startingAnimation, startingLoop);
}

void SkeletonPlayer::Advance(double seconds) {
    state_.Update(seconds * timeScale);
}

double SkeletonPlayer::FrameSeconds() const {
    return unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
}

} // namespace engine
