// Swallows taps on whatever lies under a cloud: its render position puts it in front of every other
// touchable object under the finger, and its tap does nothing.
#pragma once

#include "engine/scene/Component.h"
#include "world/grid/ITouchableGridObject.h"

namespace game {

class CloudBlockTouch : public engine::Component, public ITouchableGridObject {
public:
    void OnClick() override {}
    engine::GameObject* GetSceneObject() override { return gameObject(); }
    engine::Vector3 GetRenderPosition() override { return {0, -1000, 0}; }
};

} // namespace game
