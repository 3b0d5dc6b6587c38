// The build menu as scene data: its frame with five tabs and their pages, the card templates of each page,
// and the red dots the HUD carries for it.
#pragma once

namespace engine {
class GameObject;
}

namespace game {

// Registers "BuildingUI" and its card templates.
void RegisterBuildMenuTemplates();
// The build menu's notice keeper on the HUD canvas, with its dot on the build button and the sign-in
// invitation on the settings button.
void BuildBuildMenuDots(engine::GameObject* hudCanvas);

} // namespace game
