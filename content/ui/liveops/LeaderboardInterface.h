// The ranking events' screens as scene data: the end-of-event reward popup and the HUD's event icons.
#pragma once

#include "ui/framework/PopupHooks.h"

namespace engine {
class GameObject;
}

namespace game {

// Registers the templates "LeaderboardRewardPanel" and "LeaderboardIcon".
void RegisterLeaderboardInterfaceTemplates();
// The popup holder's entry of the reward popup.
PopupTemplate LeaderboardRewardPopupTemplate();
// The icons' controller and the column its icons stand in, under the HUD's top bar.
void BuildLeaderboardIcons(engine::GameObject* topBar);
// The ranking manager finds the reward popup through these lookups once the island's interface is built.
void FillLeaderboardScreens();

} // namespace game
