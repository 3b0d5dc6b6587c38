// An island scene reduced to its view and input: the map camera over the origin (size 5 on the 540 x 960
// screen, so 96 pixels a world unit) with the touch camera, its input controller, the pointer helper and
// the camera service, beside the tap router and the build state; the message bus and the audio manager in
// a container, and touchable test objects with square touch shapes.
#pragma once

#include "core/audio/AudioManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "core/input/TouchInputHelper.h"
#include "engine/input/InputSimulator.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Screen.h"
#include "engine/world2d/BoxCollider2D.h"
#include "engine/world2d/Camera.h"
#include "engine/world2d/TouchCamera.h"
#include "engine/world2d/TouchInputController.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"
#include "world/camera/CameraController.h"
#include "world/grid/BuildingManager.h"
#include "world/grid/ITouchableGridObject.h"
#include "world/touch/TouchGridController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace worldtest {

// A map object that counts its clicks and reports a render position of the test's choosing.
class Touchable : public engine::Component, public game::ITouchableGridObject {
public:
    int clicks = 0;
    std::optional<engine::Vector3> renderPosition; // none: its own position

    void OnClick() override { ++clicks; }
    engine::GameObject* GetSceneObject() override { return gameObject(); }
    engine::Vector3 GetRenderPosition() override { return renderPosition.value_or(transform().position()); }
};

class TouchSceneFixture : public testsupport::EngineFixture {
protected:
    TouchSceneFixture() {
        engine::Screen::SetSize(540, 960);
        engine::PlayerPrefs::Reload();
        bus = std::make_shared<game::MessageManager>();
        audio = std::make_shared<game::AudioManager>();
        engine.RegisterScene("Splash", [b = bus, a = audio] {
            engine::GameObject::Create("ManagerContainer")
                ->AddComponent<game::ManagerContainer>()
                ->managerGroups = {{{b, a}}};
        });
        engine.RegisterScene("MAP_touch", [this] { BuildScene(); });
        engine.RegisterScene("Other", [] {});
        engine.LoadScene("Splash");
        Frames(3);
        engine.LoadScene("MAP_touch");
        Frames(1);
    }

    void BuildScene() {
        cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->transform().localPosition = {0, 0, -10};
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->orthographicSize = 5;
        touchCamera = cameraObject->AddComponent<engine::TouchCamera>();
        touchCamera->boundaryMin = {-4, -3};
        touchCamera->boundaryMax = {4, 3};
        touchCamera->minZoom = 2;
        touchCamera->maxZoom = 8;
        inputController = cameraObject->AddComponent<engine::TouchInputController>();
        helper = cameraObject->AddComponent<game::TouchInputHelper>();
        controller = cameraObject->AddComponent<game::CameraController>();
        controller->cam = camera;
        router = engine::GameObject::Create("TouchGridController")->AddComponent<game::TouchGridController>();
        building = engine::GameObject::Create("BuildingManager")->AddComponent<game::BuildingManager>();
    }

    // A touchable object at `position` (z included) with a touch shape of side `size` around it.
    Touchable* MakeTouchable(const std::string& name, engine::Vector3 position, float size = 1) {
        auto* object = engine::GameObject::Create(name);
        object->transform().SetPosition(position);
        object->AddComponent<engine::BoxCollider2D>()->SetSize({size, size});
        return object->AddComponent<Touchable>();
    }

    engine::Vector2 ScreenOf(engine::Vector3 world) const { return camera->WorldToScreenPoint(world).XY(); }

    // A press is delivered in one frame, a release in the next.
    void Press(engine::Vector2 at) {
        engine::InputSimulator::TouchDown(at);
        Frames(1);
    }
    void Release(engine::Vector2 at) {
        engine::InputSimulator::TouchUp(at);
        Frames(1);
    }
    void Tap(engine::Vector2 at) {
        Press(at);
        Release(at);
    }

    testsupport::TempDataFolder folder;
    std::shared_ptr<game::MessageManager> bus;
    std::shared_ptr<game::AudioManager> audio;
    engine::GameObject* cameraObject = nullptr;
    engine::Camera* camera = nullptr;
    engine::TouchCamera* touchCamera = nullptr;
    engine::TouchInputController* inputController = nullptr;
    game::TouchInputHelper* helper = nullptr;
    game::CameraController* controller = nullptr;
    game::TouchGridController* router = nullptr;
    game::BuildingManager* building = nullptr;
};

} // namespace worldtest
