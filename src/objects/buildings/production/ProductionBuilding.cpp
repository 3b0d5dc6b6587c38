// The production buildings' bubble placement, check task and camera move.
#include "objects/buildings/production/ProductionBuilding.h"

#include "core/pool/AnimatorSkeletonController.h"
#include "engine/scene/GameObject.h"
#include "engine/world2d/Camera.h"
#include "engine/world2d/Collider2D.h"
#include "engine/world2d/SortingGroup.h"
#include "world/camera/CameraController.h"

namespace game {

// Moves the canvas only when it, a skin and a touch shape are all found; otherwise it stays where
// it was. The position depends on the skin showing, which is why QueueBuilding calls this again
// after a level-up as well as from Init.
void ProductionBuilding::PlaceBubbles() {
    engine::GameObject* holder = canvas.Get();
    if (holder == nullptr) return;
    auto* skin = gameObject()->GetComponentInChildren<AnimatorSkeletonController>();
    if (skin == nullptr) return;
    // The skin's own touch shape, else the nearest above it: the building's, which covers its picture.
    const engine::Collider2D* shape = skin->gameObject()->GetComponentInParent<engine::Collider2D>();
    if (shape == nullptr) return;
    const engine::Bounds bounds = shape->bounds();
    // Extents are half sizes: a shape centred at y 2 with a half height of 1.5 puts the canvas at
    // y 3.5, its top edge.
    holder->transform().SetPosition(bounds.center + engine::Vector3(0, bounds.extents().y, 0));
}

void ProductionBuilding::StartCheck() {
    // A repeated Init must not leave two loops checking the same building.
    check_.Stop();
    check_ = StartCoroutine(CheckLoop());
}

engine::Routine ProductionBuilding::CheckLoop() {
    while (true) {
        // Checking before waiting keeps the first refresh from coming a full interval late.
        Check();
        co_await engine::WaitSecondsRealtime{CHECK_SECONDS};
    }
}

void ProductionBuilding::MoveCameraToBuilding(engine::Vector3 offset) {
    CameraController* camera = CameraController::Instance();
    if (camera == nullptr) return;
    engine::GameObject* target = gameObject();
    // Without a sorting group the camera falls back to the building's own object.
    if (auto* group = gameObject()->GetComponentInChildren<engine::SortingGroup>(true))
        target = group->gameObject();
    camera->MoveTo(target, offset, CAMERA_SECONDS);
    camera->Zoom(PANEL_ZOOM, CAMERA_SECONDS);
}

void ProductionBuilding::PlayWorkingOrIdle(bool working) {
    if (AnimatorSkeletonController* skin = CurrentSkeleton()) skin->PlayAnimation(working ? WORKING : IDLE);
}

} // namespace game
