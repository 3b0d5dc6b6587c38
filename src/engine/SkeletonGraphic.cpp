// Interface skeletons: set up from their asset when they wake, advanced each frame on their clock.
#include "engine/SkeletonGraphic.h"

#include "engine/AnimationLibrary.h"
#include "engine/Time.h"

namespace engine {

void SkeletonGraphic::Initialize(SkeletonDataPtr data) {
    initialized_ = true;
    state_.SetData(data);
    skeleton_.SetData(std::move(data));
    UpdateMesh();
}

void SkeletonGraphic::Awake() {
    Graphic::Awake();
    if (!initialized_ && !skeletonName.empty())
        Initialize(AnimationLibrary::Current().GetSkeleton(skeletonName));
    if (!IsValid()) return;
    if (!initialSkin.empty()) skeleton_.SetSkin(initialSkin);
    if (!startingAnimation.empty()) state_.SetAnimation(0, startingAnimation, startingLoop);
}

void SkeletonGraphic::Update() {
    state_.Update((unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * timeScale);
}

} // namespace engine
