// The camera the island is seen through, for the touch helper's hit tests. The world's camera controller
// registers itself when it wakes and withdraws when it is destroyed; without it there is no camera and
// nothing under the finger.
#pragma once

#include "core/utils/SeamSlot.h"

namespace engine {
class Camera;
}

namespace game {

class ViewCamera {
public:
    virtual ~ViewCamera() = default;
    virtual engine::Camera* MainCamera() const = 0;

    static SeamSlot<ViewCamera>& Slot() { return slot_; }

private:
    // Constant-initialised, so it outlives every object that may withdraw from it at exit.
    static constinit inline SeamSlot<ViewCamera> slot_{};
};

} // namespace game
