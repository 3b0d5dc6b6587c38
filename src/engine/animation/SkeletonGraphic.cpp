// Interface skeletons: set up from their asset when they wake, advanced each frame on their clock.
#include "engine/animation/SkeletonGraphic.h"

namespace engine {

void SkeletonGraphic::Awake() {
    Graphic::Awake();
    StartPlaying();
}

void SkeletonGraphic::Update() {
    Advance(FrameSeconds());
}

} // namespace engine
