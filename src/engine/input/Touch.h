// One finger on the screen as a frame sees it: id, phase, position and movement in pixels.
#pragma once

#include "engine/math/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = -1;
    TouchPhase phase = TouchPhase::Canceled;
    // Pixels from the bottom-left corner of the screen, y up (the camera's screen space).
    Vector2 position;
    // Movement since the previous frame; zero in the frame the touch began.
    Vector2 deltaPosition;
};

} // namespace engine
