// Registers every scene and template of the shipped content with the running engine.
#include "content/Content.h"

#include "content/scenes/BootScene.h"
#include "content/scenes/LoadingScene.h"
#include "content/scenes/MapScenes.h"
#include "content/scenes/ResetSceneBuilder.h"
#include "content/scenes/SplashScene.h"
#include "content/templates/CharacterTemplates.h"
#include "content/templates/MapTemplates.h"
#include "content/ui/InterfaceTemplates.h"

namespace game {

void RegisterContent() {
    RegisterBootScene();
    RegisterSplashScene();
    RegisterLoadingScene();
    RegisterResetScene();
    RegisterInterfaceTemplates();
    RegisterMapTemplates();
    RegisterCharacterTemplates();
    RegisterMapScenes();
}

} // namespace game
