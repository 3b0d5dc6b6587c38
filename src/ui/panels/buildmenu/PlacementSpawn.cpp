// Placing a newly bought object near the middle of the screen.
#include "ui/panels/buildmenu/PlacementSpawn.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Screen.h"
#include "engine/scene/WeakRef.h"
#include "engine/services/RemoteContent.h"
#include "engine/world2d/Camera.h"
#include "objects/moveable/MoveableObject.h"
#include "world/camera/CameraController.h"
#include "world/grid/GridBuildSystem.h"
#include "world/pathfinding/IsometricPathFinding.h"

#include <utility>

namespace game {

// Takes a request through two stages. Spawn starts making the template and leaves the rest to a
// completion callback, which checks the result, finds the placeable component, asks `accept` and
// hands over to Offer; Offer picks the cell, starts placement mode and sends the camera after the
// object. The callback owns the request, because the caller's has gone out of scope by then. An
// object that was made but is turned down is destroyed, so it does not stay in the scene.
engine::Vector2Int PlacementSpawn::ScreenCentreCell() {
    const GridBuildSystem* grid = GridBuildSystem::Instance();
    const CameraController* camera = CameraController::Instance();
    if (grid == nullptr || camera == nullptr || camera->MainCamera() == nullptr) return {};
    engine::Vector3 middle =
        camera->MainCamera()->ScreenToWorldPoint({static_cast<float>(engine::Screen::width() / 2),
                                                  static_cast<float>(engine::Screen::height() / 2), 0});
    // The cell is looked up on the plane z = 0, whatever depth the conversion returned.
    middle.z = 0;
    return grid->WorldToCell(middle);
}

void PlacementSpawn::Spawn(PlacementRequest request) {
    const std::string id = request.templateId;
    // Noted before loading starts, because an empty weak reference later could mean either no
    // parent or a parent destroyed in the meantime.
    const bool topLevel = request.parent == nullptr;
    engine::WeakRef<engine::GameObject> parent(request.parent);
    auto load = engine::RemoteContent::Current().Instantiate(id, request.parent);
    load->OnCompleted([request = std::move(request), parent,
                       topLevel](const engine::ContentRequest<engine::WeakRef<engine::GameObject>>& done) {
        engine::GameObject* made = done.succeeded() ? done.result().Get() : nullptr;
        if (made == nullptr) {
            // If the parent was destroyed while the template loaded, a missing object is to be
            // expected and is not logged. For a top-level request or a living parent it is an
            // error.
            if (topLevel || parent.Get() != nullptr)
                engine::Log::Error("build menu: no template \"" + request.templateId + "\" to place");
            return;
        }
        MoveableObject* object = made->GetComponent<MoveableObject>();
        if (object == nullptr) {
            engine::Log::Error("build menu: the template \"" + request.templateId +
                               "\" holds nothing placeable");
            engine::Object::Destroy(made);
            return;
        }
        if (request.accept && !request.accept(*object)) {
            engine::Object::Destroy(made);
            return;
        }
        Offer(*object, request);
    });
}

void PlacementSpawn::Offer(MoveableObject& object, const PlacementRequest& request) {
    engine::Vector2Int cell = request.preferredCell.value_or(ScreenCentreCell());
    if (const IsometricPathFinding* paths = IsometricPathFinding::Instance()) {
        // Starts as the wanted cell and replaces it only when the search reports success.
        engine::Vector2Int free = cell;
        // With no free footprint in range the start cell is offered, shown blocked until moved.
        if (paths->FindEmptyPosition(cell, object.area.size, SEARCH_RANGE, free)) cell = free;
    }
    // Exactly one of the two overlay calls runs; the flag only decides on which side of the move
    // it falls.
    if (request.overlayFirst) object.SetOverlay(true);
    object.MoveToCell(cell);
    if (!request.overlayFirst) object.SetOverlay(true);
    object.OnStartBuilding();
    // Comes after OnStartBuilding because the callback may build on what that set up: the storage
    // card adds its own Yes action to the move bar here.
    if (request.placed) request.placed(object);
    if (CameraController* camera = CameraController::Instance())
        camera->MoveTo(object.gameObject(), request.cameraOffset, CAMERA_SECONDS);
}

} // namespace game
