// The map camera and the island's touch services.
#include "content/scenes/IslandCamera.h"

#include "core/input/TouchInputHelper.h"
#include "engine/scene/GameObject.h"
#include "engine/world2d/Camera.h"
#include "engine/world2d/Grid.h"
#include "engine/world2d/TouchCamera.h"
#include "engine/world2d/TouchInputController.h"
#include "world/camera/CameraController.h"
#include "world/grid/BuildingManager.h"
#include "world/map/MapLayout.h"
#include "world/touch/TouchGridController.h"

#include <algorithm>

namespace game {

engine::GameObject* BuildIslandCamera(const MapLayout& layout, engine::GameObject* grid) {
    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    const engine::Vector3 start = grid->GetComponent<engine::Grid>()->GetCellCenterWorld(layout.camera.start);
    cameraObject->transform().localPosition = {start.x, start.y, -10};
    // The sea around the island.
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->backgroundColor = engine::Color(0.16f, 0.52f, 0.74f, 1.0f);
    camera->orthographicSize = layout.camera.size;

    // The player's hand on the camera, switched off by the touch blockers.
    auto* touchCamera = cameraObject->AddComponent<engine::TouchCamera>();
    const WorldBounds& bounds = layout.camera.bounds;
    touchCamera->boundaryMin = {std::min(bounds.xMin, bounds.xMax), std::min(bounds.yMin, bounds.yMax)};
    touchCamera->boundaryMax = {std::max(bounds.xMin, bounds.xMax), std::max(bounds.yMin, bounds.yMax)};
    // The island's bounds hold what the player sees, not only the middle of it: no drag leaves the
    // screen to the sea.
    touchCamera->boundariesHoldView = true;
    touchCamera->minZoom = layout.camera.minSize;
    touchCamera->maxZoom = layout.camera.maxSize;
    cameraObject->AddComponent<engine::TouchInputController>();
    cameraObject->AddComponent<TouchInputHelper>();
    cameraObject->AddComponent<CameraController>()->cam = camera;

    engine::GameObject::Create("TouchGridController")->AddComponent<TouchGridController>();
    engine::GameObject::Create("BuildingManager")->AddComponent<BuildingManager>();
    return cameraObject;
}

} // namespace game
