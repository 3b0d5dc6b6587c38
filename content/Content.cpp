// Registers every scene and template of the shipped content with the running engine.
#include "content/Content.h"

#include "content/scenes/SplashScene.h"

namespace game {

void RegisterContent() { RegisterSplashScene(); }

} // namespace game
