// Chooses how the canvas scaler on the same object follows the screen's shape: 4:3 screens match the width,
// screens wider than 16:9 the height, and shapes in between blend.
#pragma once

#include "engine/scene/Component.h"

#include <optional>

namespace game {

class CanvasDynamicAdjust : public engine::Component {
public:
    // The scaler's width-or-height match for a screen of `width` x `height` pixels; none for a screen
    // without height (a window being created), which has no shape to follow.
    static std::optional<float> MatchFor(int width, int height);

    void Awake() override;
};

} // namespace game
