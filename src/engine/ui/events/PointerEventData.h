// What the event system knows about one pointer (finger) while it is on the screen.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/events/RaycastResult.h"

#include <vector>

namespace engine {

class PointerEventData {
public:
    int pointerId = -1;
    Vector2 position;      // pixels, bottom-left origin
    Vector2 delta;         // since the previous frame
    Vector2 pressPosition; // where it went down
    double clickTime = 0;  // real time of the last press
    int clickCount = 0;    // presses in quick succession on the same object
    bool eligibleForClick = false;
    bool dragging = false;
    // Off: a drag starts with the first movement (sliders turn it off for themselves).
    bool useDragThreshold = true;

    RaycastResult pointerCurrentRaycast; // front-most hit under the pointer now
    RaycastResult pointerPressRaycast;   // front-most hit where it went down

    WeakRef<GameObject> pointerEnter;         // the object it is over (front-most hit)
    WeakRef<GameObject> pointerPress;         // the object that took the press (press or click handler)
    WeakRef<GameObject> rawPointerPress;      // the object hit by the press, handler or not
    WeakRef<GameObject> pointerClick;         // the click handler found at the press
    WeakRef<GameObject> pointerDrag;          // the drag handler found at the press
    std::vector<WeakRef<GameObject>> hovered; // every object that received enter and no exit yet

    // A handler may mark the event as used; later handlers of the same event can check it.
    bool used = false;
    void Use() { used = true; }

    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0; }
};

} // namespace engine
