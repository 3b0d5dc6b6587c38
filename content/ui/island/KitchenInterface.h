// The cooking and eating panels as scene data.
#pragma once

namespace game {

// Registers the templates "CookingUI" and "EatingUI".
void RegisterKitchenInterfaceTemplates();

} // namespace game
