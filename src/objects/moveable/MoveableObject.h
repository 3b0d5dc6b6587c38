// The base of every object the player places on the island: picked up with a long press, dragged over the
// build grid with a green and red preview, then confirmed or cancelled on the move bar. A new object from
// the build menu goes through the same placement before it exists in the saved state.
#pragma once

#include "core/container/IMessageHandle.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/world2d/ContactListener2D.h"
#include "objects/MapGridObject.h"

namespace engine {
class GameObject;
}

namespace game {

class MoveableObject : public MapGridObject, public IMessageHandle, public engine::ShapePointerListener {
public:
    // The hold: the arrow shows this long after the press, and the move starts as long after the arrow.
    static constexpr float ARROW_DELAY = 0.5f;
    static constexpr float MOVE_DELAY = 0.5f;
    // A finger that wanders farther than this (world units) before the move starts cancels the hold.
    static constexpr float HOLD_DRIFT = 0.2f;
    // Within this many pixels of a screen edge a drag scrolls the camera.
    static constexpr int EDGE_PAN_PIXELS = 100;
    static constexpr float LIFT_SECONDS = 0.35f;
    static constexpr int OVERLAY_ORDER = 20;

    // Template values.
    bool canMove = true;
    // Carries the picture: lifted while moved or placed, scaled by the buildings' animations.
    engine::WeakRef<engine::GameObject> avatarHolder;
    float offsetYMoving = 0.5f;

    // Run-time values of the last press.
    engine::Vector3 touchWorldPosition;
    engine::Vector3 mouseOffset; // pixels: the finger minus the screen point of the object's cell
    engine::Vector2Int prevPosition;

    // Virtual operations after those of GridObject, in this order.
    void Handle(const Message& message) override;
    // Stores the current cell in the saved state.
    virtual void UpdatePosition() = 0;
    // Registers and saves a newly placed object.
    virtual void CreateGridObject() = 0;
    // The object becomes active (also right after creation) / inactive or destroyed.
    virtual void OnActivate();
    virtual void OnDeactivate();
    virtual void OnPressDown();
    virtual void OnPressUp();
    virtual void ActivateArrow();
    virtual void OnStartMoving();
    virtual void OnStopMoving();
    virtual void OnStartBuilding();
    virtual void SetOverlay(bool isOverlay);

    // Every frame while the touch that began on the object is held.
    void OnPressDrag();

    // Moves the object and its area without touching occupancy, obstacles, OriginPos or saved state.
    void MoveToCell(engine::Vector2Int cell);
    void MoveToWorld(engine::Vector3 worldPosition);
    void MoveToScreen(engine::Vector3 screenPoint);
    // Leaves / takes again the walkable grid and the build grid.
    void PickUp();
    void PutDown();
    // Cancels a hold that has not completed.
    void CheckCancelHoldFingerAction();
    void OnStopBuilding();
    void SetArrowInactive();

    // Redraws the preview of the current area; the move bar's Yes follows it.
    void DrawMoveTiles();

    // Engine hooks.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnMouseDown() override { OnPressDown(); }
    void OnMouseDrag() override { OnPressDrag(); }
    void OnMouseUp() override { OnPressUp(); }

protected:
    // The world point under the pointer at depth 0, with the map camera.
    static engine::Vector3 PointerWorld();

private:
    bool IsCurrentObject() const;
    void LowerAvatar();
    void EdgePan(engine::Vector3 pointer);

    bool subscribed_ = false;
};

} // namespace game
