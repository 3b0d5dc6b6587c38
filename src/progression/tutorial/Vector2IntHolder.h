// A grid cell carried by a tutorial step as the argument of a tutorial action (the mineral to tap).
#pragma once

#include "engine/math/Vector2Int.h"
#include "engine/scene/Component.h"

namespace game {

class Vector2IntHolder : public engine::Component {
public:
    // Scene data.
    engine::Vector2Int vector;
};

} // namespace game
