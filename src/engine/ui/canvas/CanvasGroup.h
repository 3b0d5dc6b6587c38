// Alpha, interactivity and touch blocking for a whole branch of the interface; nested groups multiply.
#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {

class GameObject;

class CanvasGroup final : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Stops the groups above this one from applying to its branch.
    bool ignoreParentGroups = false;

    // Tweens `alpha` (game time unless the tween says otherwise); stopping the group's tweens ends it.
    Tween Fade(float to, double duration);

    // Combined over the enabled groups on `go` and above it, up to the first that ignores its parents.
    static float AlphaOf(const GameObject* go);
    static bool AllowsInteraction(const GameObject* go);
    static bool AllowsRaycasts(const GameObject* go);
};

} // namespace engine
