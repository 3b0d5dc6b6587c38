// Keeps step content over a world point: on the fixed-pixel overlay canvas the point is carried through
// the camera each frame, so the content stays on it while the camera moves; elsewhere it stands on the
// point itself. Its own depth is kept either way.
#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace game {

class FollowPositionTut : public engine::Component {
public:
    // Scene data.
    engine::Vector3 position;
    bool isCanvasOverlay = true;

    // After the camera moved this frame.
    int ExecutionOrder() const override { return 1100; }
    void LateUpdate() override;
};

} // namespace game
