// One interface object hit by a ray cast at a screen position.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

namespace engine {

class GraphicRaycaster;

struct RaycastResult {
    WeakRef<GameObject> gameObject; // reads as none once the object is destroyed
    WeakRef<GraphicRaycaster> module;
    int sortingOrder = 0; // of the canvas the graphic draws with
    int depth = 0;        // draw position among all graphics: higher is in front
    int index = 0;        // position in the list it came in, front first
    Vector2 screenPosition;
    Vector3 worldPosition;

    bool isValid() const { return gameObject.Get() != nullptr; }
};

} // namespace engine
