// The interface of the mineral variants: the chest panel with its opening view and reward rows, the
// sickle's button and icon, and the bomb cards of the build menu's energy page.
#pragma once

#include "ui/framework/PopupHooks.h"

#include <vector>

namespace engine {
class GameObject;
}

namespace game {

// Registers the chest panel, its reward row and the sickle icon as templates.
void RegisterMineralVariantInterfaceTemplates();

// The popup templates an island's popup holder lists for them.
std::vector<PopupTemplate> MineralVariantPopups();

// The sickle button with its controller, on the HUD's bottom bar.
void BuildSickleButton(engine::GameObject* bottomBar);

} // namespace game
