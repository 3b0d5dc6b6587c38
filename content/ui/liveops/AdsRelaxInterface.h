// The rewarded-ads ladder as scene data: its popup (the scrolling row of 20 steps on the progress bar, the
// watch and buy buttons, the countdown), the reward popup and the HUD button.
#pragma once

#include "ui/framework/PopupHooks.h"

namespace engine {
class GameObject;
}

namespace game {

// Registers the templates "AdsRelaxPanel" and "AdRewardPanel".
void RegisterAdsRelaxInterfaceTemplates();
// The popup holder's entries of the ladder and its reward popup.
PopupTemplate AdsRelaxPopupTemplate();
PopupTemplate AdRewardPopupTemplate();
// The ladder's button in the top bar's left column, with its controller on the HUD.
void BuildAdsRelaxButton(engine::GameObject* hud, engine::GameObject* topBar);

} // namespace game
