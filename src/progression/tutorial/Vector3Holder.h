// A world point carried by a tutorial step as the argument of a tutorial action (where the camera goes),
// and a way to put its own object there.
#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace game {

class Vector3Holder : public engine::Component {
public:
    // Scene data.
    engine::Vector3 vector;

    // Moves its own object to `vector`; bound in the scene.
    void SetPosition();
};

} // namespace game
