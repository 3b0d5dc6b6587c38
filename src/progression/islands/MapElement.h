// One card of the island list: the island it stands for and the arrow that points at it. The card's lock,
// download, event countdown and travel rules come with the island list's own step.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

#include <cstdint>

namespace game {

class MapElement : public engine::Component {
public:
    static constexpr float ARROW_SECONDS = 5.0f;
    static constexpr const char* ARROW_ANIMATION = "ArrowIdleUI";

    // Scene data.
    engine::WeakRef<engine::GameObject> arrow; // with its animation player
    int32_t mapId = 0;                         // set by the author

    MapElement();

    // Shows the arrow with its idle animation and hides it ARROW_SECONDS later; a new call restarts the wait.
    void ShowArrow();
    void HideArrow();

    // A card that goes inactive drops its arrow.
    void OnDisable() override { HideArrow(); }
};

} // namespace game
