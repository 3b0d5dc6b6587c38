// The boot scene: the cloud-services facade (whose start-up chain loads "Splash" once), the game-services
// bridge, the attribution bridge, the scene controller and the game-services client, all surviving every
// later scene.
#include "content/scenes/BootScene.h"

#include "BuildSettings.h"
#include "content/ui/platform/AccountInterface.h"
#include "core/scenes/SceneController.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "gameservices/core/VornCore.h"
#include "platform/AdjustController.h"
#include "platform/FirebaseServiceController.h"
#include "platform/PushNotificationController.h"
#include "platform/VornController.h"

namespace game {

void RegisterBootScene() {
    engine::Engine::Current().RegisterScene(BOOT_SCENE, [] {
        // The game-services client first: the facade's chain configures it and the bridge forwards to it.
        Vorn::VornCore::Initialize();
        Vorn::VornCoreBase::Settings client;
        client.appId = buildsettings::VORN_APP_ID;
        engine::GameObject::Create("VornObject")->AddComponent<Vorn::VornCore>(client);
        auto* services = engine::GameObject::Create("Services");
        engine::GameObject::DontDestroyOnLoad(services);
        engine::GameObject::Create("SceneController", services)->AddComponent<SceneController>();
        engine::GameObject::Create("VornController", services)->AddComponent<VornController>();
        engine::GameObject::Create("AdjustController", services)->AddComponent<AdjustController>();
        engine::GameObject::Create("FirebaseServiceController", services)
            ->AddComponent<FirebaseServiceController>();
        // The sign-in overlay and its providers, after the facade they sign in through.
        BuildAccountOverlay(services);
        // The local notifications, scheduled at every pause of the whole run.
        engine::GameObject::Create("PushNotificationController", services)
            ->AddComponent<PushNotificationController>();
    });
}

} // namespace game
