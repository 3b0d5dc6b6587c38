// The loading circle: a spinner at 150 degrees per second.
#pragma once

#include "engine/scene/Component.h"

namespace game {

class CircleLoading : public engine::Component {
public:
    static constexpr float DEGREES_PER_SECOND = 150;

    void Update() override;
};

} // namespace game
