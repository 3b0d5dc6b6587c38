// Registers every scene and template of the shipped content with the running engine.
#pragma once

#include "content/scenes/BootScene.h"

#include <string>

namespace game {

void RegisterContent();
// The scene a launch starts with: the built-in boot scene.
inline const std::string FIRST_SCENE = BOOT_SCENE;

} // namespace game
