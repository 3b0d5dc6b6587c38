// The piggy bank on the island's interface: its offer popup with the tutorial, and its HUD icon.
#pragma once

#include "ui/framework/PopupHooks.h"

namespace engine {
class GameObject;
}

namespace game {

// Registers the templates "PiggyPanel" and "PiggyTutAnim".
void RegisterPiggyBankInterfaceTemplates();
// The popup holder's entry of the offer.
PopupTemplate PiggyPopupTemplate();
// The piggy's icon with its bar, label, value, glow and red dot, and its controller, on the HUD's top bar.
void BuildPiggyIcon(engine::GameObject* topBar);

} // namespace game
