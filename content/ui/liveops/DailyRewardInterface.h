// The seven-day login reward's popup and HUD button, and the pre-order gift's popup, as scene data; the
// store's silent listener of the splash scene.
#pragma once

#include "ui/framework/PopupHooks.h"

namespace engine {
class GameObject;
}

namespace game {

// Registers the templates "DailyRewardPanel" and "PreorderUI".
void RegisterDailyRewardInterfaceTemplates();
// The popup holder's entries: the login reward's popup, and the gift made with the island.
PopupTemplate DailyRewardPopupTemplate();
PopupTemplate PreorderPopupTemplate();
// The login reward's button on the HUD's top bar, in its left column.
void BuildDailyRewardButton(engine::GameObject* topBar);
// The store's silent listener, surviving scene loads.
void BuildSilentStoreListener();

} // namespace game
