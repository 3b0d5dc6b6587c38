// The pirate wheel's popup (its disc, the milestone track and boxes, the spin buttons, the countdown and the
// box popups) as scene data.
#pragma once

#include "ui/framework/PopupHooks.h"

namespace game {

// Registers the template "PirateWheel".
void RegisterPirateWheelInterfaceTemplates();
// The popup holder's entry of the wheel.
PopupTemplate PirateWheelPopupTemplate();

} // namespace game
