// The one way input enters the engine: tests call it directly and the window maps the mouse to it.
//
// Calls queue events; the next frame's input delivery applies them in call order. A finger gets at most
// one press or release per frame, so a press and a release queued together span two frames (a tap is
// seen going down, then up). Moves before a release join that frame; moves after a press wait for the
// next one, so the press frame reports the exact press position. Keys follow the same rule.
#pragma once

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine {

struct InputSimulator {
    static void TouchDown(Vector2 position, int fingerId = 0);
    static void TouchMove(Vector2 position, int fingerId = 0);
    static void TouchUp(Vector2 position, int fingerId = 0);
    static void TouchCancel(int fingerId = 0);
    // A press and a release at the same place: two frames.
    static void Tap(Vector2 position, int fingerId = 0);
    // The pointer moves without a press (a mouse hovering); ignored while a primary finger is down.
    static void MovePointer(Vector2 position);
    // The hovering pointer leaves the screen (the mouse left the window).
    static void PointerLeave();

    static void KeyDown(KeyCode key);
    static void KeyUp(KeyCode key);

    // Events not yet delivered.
    static bool HasPending();
    static void ClearPending();
};

} // namespace engine
