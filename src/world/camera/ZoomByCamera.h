// Keeps an object the same size on the screen: its scale follows the map camera's zoom (scale 1 at an
// orthographic size of 5).
#pragma once

#include "engine/scene/Component.h"

namespace game {

class ZoomByCamera : public engine::Component {
public:
    static constexpr float kReferenceSize = 5.0f;

    void Update() override;
};

} // namespace game
