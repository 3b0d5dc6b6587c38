// A bomb's card in the build menu: it sells the bomb into placement, for one bomb item when the player
// holds one, else for its energy pack's gem price (taken when the bomb is placed).
#pragma once

#include "data/records/sheets/GemToEnergy.h"
#include "engine/scene/WeakRef.h"
#include "ui/panels/buildmenu/BuildMenuCard.h"

#include <optional>
#include <string>

namespace engine {
class GameObject;
class Text;
} // namespace engine

namespace game {

class Bomb;

class BombElement : public BuildMenuCard {
public:
    static constexpr const char* DEMAND = "buy_bomb";

    // Template data: the bomb item's id, also its energy pack's and its template's.
    std::string id;
    engine::WeakRef<engine::GameObject> panelPrice;
    engine::WeakRef<engine::GameObject> panelQuantity;
    engine::WeakRef<engine::Text> textName;
    engine::WeakRef<engine::Text> textPrice;
    engine::WeakRef<engine::Text> textQuantity;
    std::optional<GemToEnergy> pack;

    // Without a bomb item and without the gems the gem offer opens instead; either way the menu closes.
    void OnClick();

    // Creates bomb `bombId` near the middle of the screen at once and starts its placement, paid with gems
    // when `bought`. None (logged) when its template has no bomb.
    static Bomb* SpawnForPlacement(const std::string& bombId, bool bought);

    void OnEnable() override;

private:
    bool loaded_ = false;
};

} // namespace game
