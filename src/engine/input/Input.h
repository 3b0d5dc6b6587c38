// Read-only input of the current frame: touches, the primary pointer and keys.
//
// Every value is fixed when the frame's input is delivered (FramePhase::Input) and stays the same for
// the rest of the frame, so all components of a frame agree. The primary pointer is the first finger
// that went down while no other was primary (the mouse in the window); mouse button 0 is that pointer,
// other buttons never press. Input arrives through InputSimulator (tests and the window).
#pragma once

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace engine {

struct Input {
    static int touchCount();
    // The index-th touch of the frame, in the order the fingers went down. An index out of range is
    // logged and answers a touch with id -1 in phase Canceled.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    // Went down this frame / is down (the press frame included, the release frame not) / went up
    // (released or cancelled) this frame.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // Pixels, bottom-left origin, z 0. Where the primary pointer is, or was last seen.
    static Vector3 mousePosition();
    // True while a primary pointer is on the screen (pressed, or in the frame it went up).
    static bool hasPrimaryPointer();
    static int primaryFingerId(); // -1 when there is none
    // A finger is down (or went up this frame), or a mouse hovers over the screen.
    static bool pointerPresent();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
};

} // namespace engine
