// Keeps step content at a fixed offset from the island's camera, frame by frame.
#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace game {

class FollowCameraTut : public engine::Component {
public:
    // Scene data.
    engine::Vector3 offset;

    // After the camera moved this frame.
    int ExecutionOrder() const override { return 1100; }
    void LateUpdate() override;
};

} // namespace game
