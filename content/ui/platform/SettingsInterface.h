// The settings panel and the popups it opens as scene data, and the island's rating prompt.
#pragma once

#include "ui/framework/UIHolder.h"

#include <vector>

namespace game {

// Registers the templates "SettingPanel", "FeedbackPanel", "RatePanel", "GoodRatePanel", "LanguagePanel",
// "PrivacySetting" and "GiftCodePanel".
void RegisterSettingsInterfaceTemplates();
// The holder's entries of the settings' popups (the settings panel's own is listed with the others).
std::vector<PopupTemplate> SettingsPopupTemplates();
// The rating prompt of the island scene.
void BuildRateUsController();

} // namespace game
