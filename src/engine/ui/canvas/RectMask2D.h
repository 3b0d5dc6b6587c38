// Clips everything below its object to its rectangle, for drawing and for touches.
#pragma once

#include "engine/math/Rect.h"
#include "engine/scene/Component.h"

#include <optional>

namespace engine {

class GameObject;

class RectMask2D final : public Component {
public:
    // The rectangle on screen that the masks above `go` (not on it) leave visible; none when no mask
    // applies. An empty rectangle means everything below is clipped away.
    static std::optional<Rect> ClipRectFor(const GameObject* go);
    // True when no mask above `go` hides `screenPoint`.
    static bool PassesMasks(const GameObject* go, Vector2 screenPoint);

    void Awake() override;
};

} // namespace engine
