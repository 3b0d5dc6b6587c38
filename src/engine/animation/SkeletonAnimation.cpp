// World skeletons: set up from their asset when they wake, advanced each frame on their clock.
#include "engine/animation/SkeletonAnimation.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

void SkeletonAnimation::Awake() {
    StartPlaying();
}

void SkeletonAnimation::Update() {
    if (driven_) return;
    Advance(FrameSeconds());
}

Bounds SkeletonAnimation::bounds() const {
    const Transform& t = transform();
    const SkeletonDataPtr& data = skeleton().data();
    if (!data) return {t.position(), {}};
    const float x = data->boundsX, y = data->boundsY, w = data->boundsWidth, h = data->boundsHeight;
    Bounds box{t.TransformPoint({x, y, 0}), {}};
    box.Encapsulate(t.TransformPoint({x + w, y, 0}));
    box.Encapsulate(t.TransformPoint({x, y + h, 0}));
    box.Encapsulate(t.TransformPoint({x + w, y + h, 0}));
    return box;
}

} // namespace engine
