// The "Splash" scene: the manager container and its start-up groups, the clock, the bundle loader and the
// gates.
#pragma once

namespace game {

void RegisterSplashScene();

} // namespace game
