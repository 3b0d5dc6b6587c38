// A spinner: turns its object clockwise (about the axis pointing at the viewer's back) at a fixed rate.
#pragma once

#include "engine/scene/Component.h"

namespace game {

class Rotate : public engine::Component {
public:
    static constexpr float DEGREES_PER_SECOND = 100;

    void Update() override;

    // Turns `component`'s object clockwise by `degreesPerSecond` times the frame's game time.
    static void TurnClockwise(engine::Component& component, float degreesPerSecond);
};

} // namespace game
