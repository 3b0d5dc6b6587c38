// The "Splash" scene: the manager container and its start-up groups.
#include "content/scenes/SplashScene.h"

#include "core/AudioManager.h"
#include "core/ManagerContainer.h"
#include "core/MessageManager.h"
#include "engine/AudioClipLibrary.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

#include <memory>

namespace game {

void RegisterSplashScene() {
    engine::Engine::Current().RegisterScene("Splash", [] {
        auto* go = engine::GameObject::Create("ManagerContainer");
        auto* container = go->AddComponent<ManagerContainer>();
        // The bus comes first: managers of later groups subscribe to it in their Initialize.
        auto audio = std::make_shared<AudioManager>();
        audio->defaultMusic = engine::AudioClipLibrary::Current().Load("Audio/music_main.wav");
        container->managerGroups = {
            ManagerGroup{{std::make_shared<MessageManager>(), audio}},
        };
    });
}

} // namespace game
