// The island scenes "MAP_1" to "MAP_10": a camera, an empty island, the interface (HUD and popup layer)
// and the opening curtain. Until the map loader fills the island, the shell announces the loaded island as
// a loader with nothing to create does: `OnDoneLoadMap` 0.5 s of real time after its start.
#include "content/scenes/MapScenes.h"

#include "content/scenes/SceneParts.h"
#include "content/ui/InterfaceTemplates.h"
#include "core/clock/Constants.h"
#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "core/pool/UISkeletonAnimationController.h"
#include "core/scenes/CloudOpenScene.h"
#include "core/scenes/SafeAreaExcludePanel.h"
#include "engine/animation/SkeletonGraphic.h"
#include "engine/scene/Engine.h"
#include "engine/world2d/Camera.h"

namespace game {

namespace {
using namespace sceneparts;

constexpr int kIslandCount = 10;
constexpr double kEmptyIslandWait = 0.5;

class IslandShell final : public engine::Component {
public:
    void Start() override { StartCoroutine(Announce()); }

private:
    engine::Routine Announce() {
        co_await engine::WaitSecondsRealtime{kEmptyIslandWait};
        if (auto* bus = ManagerContainer::FindManager<MessageManager>())
            bus->SendMessage(Message(ZelMessageType::OnDoneLoadMap));
    }
};

void BuildIsland(int mapId) {
    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().localPosition = {0, 0, -10};
    // The sea around the island.
    cameraObject->AddComponent<engine::Camera>()->backgroundColor = engine::Color(0.16f, 0.52f, 0.74f, 1.0f);

    engine::GameObject::Create("Map_" + std::to_string(mapId))->AddComponent<IslandShell>();
    BuildIslandInterface();

    auto* canvas = OverlayCanvas("CurtainCanvas", nullptr, CURTAIN_ORDER);
    canvas->AddComponent<SafeAreaExcludePanel>();
    auto* curtain = FullScreen("CloudOpenScene", canvas);
    auto* clouds = curtain->AddComponent<engine::SkeletonGraphic>();
    clouds->skeletonName = "cloud_open";
    clouds->startingAnimation = "idle";
    clouds->startingLoop = true;
    clouds->unscaledTime = true;
    curtain->AddComponent<UISkeletonAnimationController>();
    curtain->AddComponent<CloudOpenScene>();
}
} // namespace

void RegisterMapScenes() {
    for (int id = 1; id <= kIslandCount; ++id)
        engine::Engine::Current().RegisterScene(Constants::SceneName::GetMapName(id),
                                                [id] { BuildIsland(id); });
}

} // namespace game
