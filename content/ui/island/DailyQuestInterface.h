// The daily quests' popup, its rows and the HUD button, as scene data.
#pragma once

#include "ui/framework/PopupHooks.h"

namespace engine {
class GameObject;
}

namespace game {

// Registers the templates "DailyQuestPanel" and "DailyQuestElement" (a row, cloned by the popup).
void RegisterDailyQuestInterfaceTemplates();
// The popup holder's entry of the daily quests' popup.
PopupTemplate DailyQuestPopupTemplate();
// The HUD button with its red dot, under the HUD's top bar.
void BuildDailyQuestButton(engine::GameObject* topBar);

} // namespace game
