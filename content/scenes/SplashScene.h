// The "Splash" scene: the manager container and its start-up groups.
#pragma once

namespace game {

void RegisterSplashScene();

} // namespace game
