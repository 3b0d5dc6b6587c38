// A touchable part of a building (a ready marker, the gem button of a countdown panel): a tap on it runs
// its action instead of the building's tap. It sorts just in front of its building, so the tap router
// picks it where the two overlap.
#pragma once

#include "engine/scene/Component.h"
#include "world/grid/ITouchableGridObject.h"

#include <functional>

namespace game {

class BuildingButton final : public engine::Component, public ITouchableGridObject {
public:
    // How far in front of the building the button sorts.
    static constexpr float FRONT_OFFSET = 0.001f;

    std::function<void()> onClick;

    void OnClick() override {
        if (onClick) onClick();
    }
    engine::GameObject* GetSceneObject() override { return gameObject(); }
    // The building's render position, a hair lower on the screen (nearer).
    engine::Vector3 GetRenderPosition() override;
};

} // namespace game
