// A touchable part of a map object's panel (the gem button of a growing display, the put-away button): a
// tap on it runs its action instead of the object's own tap. It sorts just in front of the object it belongs
// to, so the tap router picks it where the two overlap.
#pragma once

#include "engine/scene/Component.h"
#include "world/grid/ITouchableGridObject.h"

#include <functional>

namespace game {

class MapObjectButton final : public engine::Component, public ITouchableGridObject {
public:
    // How far in front of its object the button sorts.
    static constexpr float FRONT_OFFSET = 0.001f;

    std::function<void()> onClick;

    void OnClick() override {
        if (onClick) onClick();
    }
    engine::GameObject* GetSceneObject() override { return gameObject(); }
    // The owning map object's render position, a hair lower on the screen (nearer).
    engine::Vector3 GetRenderPosition() override;
    // Whether the pointer is over the button's touch shape now.
    bool IsUnderPointer() const;
};

} // namespace game
