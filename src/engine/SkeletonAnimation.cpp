// World skeletons: set up from their asset when they wake, advanced each frame on their clock.
#include "engine/SkeletonAnimation.h"

#include "engine/AnimationLibrary.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {

void SkeletonAnimation::Initialize(SkeletonDataPtr data) {
    // Set even when `data` is null, so an asset given before Awake is not replaced by a lookup of
    // `skeletonName`.
    initialized_ = true;
    state_.SetData(data);
    skeleton_.SetData(std::move(data));
}

void SkeletonAnimation::Awake() {
    if (!initialized_ && !skeletonName.empty())
        Initialize(AnimationLibrary::Current().GetSkeleton(skeletonName));
    // A failed lookup leaves no data, and the skin and starting animation are then skipped.
    if (!IsValid()) return;
    if (!initialSkin.empty()) skeleton_.SetSkin(initialSkin);
    if (!startingAnimation.empty()) state_.SetAnimation(0, startingAnimation, startingLoop);
}

void SkeletonAnimation::Advance(double seconds) {
    state_.Update(seconds * timeScale);
}

void SkeletonAnimation::Update() {
    // The animator calls Advance itself; advancing here too would count the frame's time twice.
    if (driven_) return;
    Advance(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

Bounds SkeletonAnimation::bounds() const {
    const Transform& t = transform();
    const SkeletonDataPtr& data = skeleton_.data();
    if (!data) return {t.position(), {}};
    const float x = data->boundsX, y = data->boundsY, w = data->boundsWidth, h = data->boundsHeight;
    // All four corners are needed once the object is rotated. A unit square turned by 45 degrees
    // has two opposite corners straight above each other, a box of width 0, while the other two
    // widen it to about 1.41.
    Bounds box{t.TransformPoint({x, y, 0}), {}};
    box.Encapsulate(t.TransformPoint({x + w, y, 0}));
    box.Encapsulate(t.TransformPoint({x, y + h, 0}));
    box.Encapsulate(t.TransformPoint({x + w, y + h, 0}));
    return box;
}

} // namespace engine
