// The settings panel and the popups it opens as scene data.
#pragma once

namespace game {

// Registers the template "SettingPanel".
void RegisterSettingsInterfaceTemplates();

} // namespace game
