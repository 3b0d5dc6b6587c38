// An energy pack's card on the build menu's energy page: energy for gems, the menu staying open; without the
// gems the gem offer opens instead.
#pragma once

#include "data/records/sheets/GemToEnergy.h"
#include "engine/scene/WeakRef.h"
#include "ui/panels/buildmenu/BuildMenuCard.h"

#include <optional>
#include <string>

namespace engine {
class Image;
class Text;
} // namespace engine

namespace game {

class EnergyElement : public BuildMenuCard {
public:
    static constexpr const char* DEMAND = "buy_energy";

    // Template data: the pack's id.
    std::string id;
    engine::WeakRef<engine::Text> textQuantity;
    engine::WeakRef<engine::Text> textPrice;
    engine::WeakRef<engine::Image> icon;
    std::optional<GemToEnergy> pack;

    void OnClick();
    void OnEnable() override;

private:
    bool loaded_ = false;
};

} // namespace game
