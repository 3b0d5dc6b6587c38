// The boot scene: the services that every later scene relies on, and the start-up chain that loads "Splash".
#pragma once

namespace game {

inline constexpr const char* BOOT_SCENE = "Boot";
void RegisterBootScene();

} // namespace game
