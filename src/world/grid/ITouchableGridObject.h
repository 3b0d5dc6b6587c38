// What the tap router asks of a map object that answers taps.
#pragma once

#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

namespace game {

// Implemented by the map objects' components beside GridObject; the router finds it among an object's
// components.
class ITouchableGridObject {
public:
    virtual ~ITouchableGridObject() = default;

    // The tap on the object.
    virtual void OnClick() = 0;
    // The object's own scene object.
    virtual engine::GameObject* GetSceneObject() = 0;
    // The position by which the router orders overlapping objects under the finger.
    virtual engine::Vector3 GetRenderPosition() = 0;
};

} // namespace game
