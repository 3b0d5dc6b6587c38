// Keeps step content at a fixed offset from a scene object, frame by frame.
#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

namespace engine {
class GameObject;
}

namespace game {

class FollowObjectTut : public engine::Component {
public:
    // Scene data.
    engine::WeakRef<engine::GameObject> target; // stays where it was once the target is gone
    engine::Vector3 offset;

    // After the target moved this frame.
    int ExecutionOrder() const override { return 1100; }
    void LateUpdate() override;
};

} // namespace game
