// A bomb's card in the build menu: it sells the bomb into placement, for one bomb item when the player
// holds one, else for its energy pack's gem price (taken when the bomb is placed).
#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace game {

class Bomb;

class BombElement : public engine::Component {
public:
    static constexpr int SPAWN_RANGE = 15; // cells around the screen's middle
    static constexpr float CAMERA_SECONDS = 0.5f;
    static constexpr const char* DEMAND = "buy_bomb";

    // Template data: the bomb item's id, also its energy pack's and its template's.
    std::string id;

    // Without a bomb item and without the gems the gem offer opens instead; either way the menu closes.
    void OnClick();

    // Creates bomb `bombId` near the middle of the screen and starts its placement, paid with gems when
    // `bought`. None (logged) when its template has no bomb.
    static Bomb* SpawnForPlacement(const std::string& bombId, bool bought);
};

} // namespace game
