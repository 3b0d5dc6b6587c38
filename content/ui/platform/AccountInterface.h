// The account screens as scene data: the sign-in overlay with its providers (made in the boot scene, so it
// lives for the run) and the save chooser's popup template.
#pragma once

#include "engine/scene/GameObject.h"
#include "ui/framework/UIHolder.h"

namespace game {

// The overlay and, below it in this order, the Facebook, Google and Apple providers.
engine::GameObject* BuildAccountOverlay(engine::GameObject* parent);
void RegisterAccountInterfaceTemplates();
PopupTemplate ChooseDataPopupTemplate();

} // namespace game
