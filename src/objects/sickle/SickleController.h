// The sickle button of the game interface: it switches the sickle on and off. While it is on, its icon
// rests near the middle of the screen, and dragging the icon across the map harvests at once every
// energy-cost mineral under the finger that the player may harvest and can afford.
#pragma once

#include "core/pool/ObjectPool.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

namespace engine {
class GameObject;
}

namespace game {

class SickleIcon;

class SickleController : public engine::Component {
public:
    // The resting place is this many pixels right of and above the screen's middle.
    static constexpr int REST_OFFSET = 150;

    // Template data.
    engine::WeakRef<engine::GameObject> highlight; // shown while the sickle is on
    ObjectTemplate sickleTemplate;

    // Run time.
    engine::WeakRef<SickleIcon> sickleIcon; // made on first use
    bool isActive = false;

    // The interface button.
    void OnClickSickle();

    // The overlay point the icon rests at.
    static engine::Vector3 RestingPlace();

    void OnEnable() override;
};

} // namespace game
