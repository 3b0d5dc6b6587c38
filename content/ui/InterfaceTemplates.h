// The game interface of the island scenes: the popup and icon templates, and the HUD with the popup layer.
#pragma once

namespace game {

// Registers the templates of every popup and of the flying icon with the running engine.
void RegisterInterfaceTemplates();
// Builds the HUD, the popup layer and the icon layers into the scene being built.
void BuildIslandInterface();

} // namespace game
