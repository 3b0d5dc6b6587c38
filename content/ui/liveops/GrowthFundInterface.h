// The growth fund on the island's interface: its popup with one row per step, and its HUD icon.
#pragma once

#include "ui/framework/PopupHooks.h"

namespace engine {
class GameObject;
}

namespace game {

// Registers the template "GrowthPackPanel".
void RegisterGrowthFundInterfaceTemplates();
// The popup holder's entry of the fund.
PopupTemplate GrowthFundPopupTemplate();
// The fund's icon with its numeral, value and red dot, and its controller with the funds it offers, on the
// HUD's top bar.
void BuildGrowthFundIcon(engine::GameObject* topBar);

} // namespace game
