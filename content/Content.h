// Registers every scene and template of the shipped content with the running engine.
#pragma once

#include <string>

namespace game {

void RegisterContent();
// The scene a launch starts with.
inline const std::string FIRST_SCENE = "Splash";

} // namespace game
