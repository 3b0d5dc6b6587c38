// The long press, the drag with its preview, the move bar's answers and the placement of new objects.
#include "objects/moveable/MoveableObject.h"

#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/MessageManager.h"
#include "core/input/TouchInputHelper.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/world2d/Camera.h"
#include "engine/world2d/Grid.h"
#include "engine/world2d/SortingGroup.h"
#include "objects/moveable/ArrowMoveObject.h"
#include "ui/framework/Seam.h"
#include "ui/framework/seams/IMoveBar.h"
#include "world/camera/CameraController.h"
#include "world/grid/BuildingManager.h"
#include "world/grid/GridBuildSystem.h"
#include "world/map/MapManager.h"

#include <cstdlib>

namespace game {

namespace {
// Holding a press still lifts an object, dragging moves it with a preview of its tiles, and the
// move bar's yes or no ends the move. OnPressDown starts the timer for ActivateArrow, which starts
// the timers for hiding the arrow and for OnStartMoving; drifting or releasing early cancels them.
// After that, whether this is BuildingManager's current object decides if drag and release move it
// or only cancel a hold. During a move area.position is the tentative cell and OriginPos the
// agreed one. New objects skip the hold and begin in OnStartBuilding.
constexpr const char* ACTIVATE_ARROW = "ActivateArrow";
constexpr const char* SET_ARROW_INACTIVE = "SetArrowInactive";
constexpr const char* START_MOVING = "OnStartMoving";
// How far the arrow rises over the object while the hold completes.
constexpr float ARROW_START_HEIGHT = 1.0f;
constexpr float ARROW_END_HEIGHT = 2.5f;

// Null when the scene has no camera controller, so callers test it before converting points.
engine::Camera* MapCamera() {
    CameraController* controller = CameraController::Instance();
    return controller != nullptr ? controller->MainCamera() : nullptr;
}

// Without a message manager the message is silently dropped.
void SendMessage(const Message& message) {
    if (auto* bus = ManagerContainer::FindManager<MessageManager>()) bus->SendMessage(message);
}

// The cell an object standing at `position` occupies. The object's position is its cell's bottom vertex,
// which four cells share; its cell is the one whose middle lies half a cell above it.
engine::Vector2Int CellUnder(const GridBuildSystem& grid, engine::Vector3 position) {
    const engine::Grid* layout = grid.gridLayout.Get();
    // With cells 0.5 high, an object at (2, 1) is looked up at (2, 1.25), inside its cell and not
    // on the shared vertex. The fallback of 0.25 fits that same cell height.
    const float half = layout != nullptr ? layout->cellSize.y / 2.0f : 0.25f;
    return grid.WorldToCell(position + engine::Vector3(0, half, 0));
}
} // namespace

// The timers are started, queried and cancelled by these names, so each must be registered before
// the first press.
void MoveableObject::Awake() {
    RegisterMethod(ACTIVATE_ARROW, [this] { ActivateArrow(); });
    RegisterMethod(SET_ARROW_INACTIVE, [this] { SetArrowInactive(); });
    RegisterMethod(START_MOVING, [this] { OnStartMoving(); });
}

void MoveableObject::OnEnable() {
    OnActivate();
}

void MoveableObject::OnDisable() {
    // The timers of a hold belong to the press that started them.
    CancelInvoke(ACTIVATE_ARROW);
    CancelInvoke(SET_ARROW_INACTIVE);
    CancelInvoke(START_MOVING);
    OnDeactivate();
}

void MoveableObject::OnActivate() {
    // The flag keeps subscribing and unsubscribing paired. It stays false when there is no message
    // manager, so the next activation tries again.
    if (subscribed_) return;
    if (auto* bus = ManagerContainer::FindManager<MessageManager>()) {
        bus->AddSubscriber(ZelMessageType::OnEnterMovingState, this);
        subscribed_ = true;
    }
}

void MoveableObject::OnDeactivate() {
    if (!subscribed_) return;
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->RemoveSubscriber(ZelMessageType::OnEnterMovingState, this);
    // Cleared even when the message manager is already gone, so that a later activation subscribes
    // anew.
    subscribed_ = false;
}

void MoveableObject::Handle(const Message& message) {
    if (message.type != ZelMessageType::OnEnterMovingState || !canMove) return;
    // The object being moved must ignore this message, or it would end its own move; the other
    // movable objects go back to their OriginPos.
    if (IsCurrentObject()) return;
    OnStopMoving();
}

bool MoveableObject::IsCurrentObject() const {
    const BuildingManager* manager = BuildingManager::Instance();
    return manager != nullptr && manager->CurrentObject() == this;
}

engine::Vector3 MoveableObject::PointerWorld() {
    engine::Camera* camera = MapCamera();
    if (camera == nullptr) return {};
    engine::Vector3 world = camera->ScreenToWorldPoint(engine::Input::mousePosition());
    world.z = 0;
    return world;
}

// ---- Press and hold -------------------------------------------------------------------------------

void MoveableObject::OnPressDown() {
    TouchInputHelper* helper = TouchInputHelper::Instance();
    // A press that lands on the interface does not start a hold on the object behind it.
    if (helper != nullptr && !helper->GetRaycastUIHit().empty()) return;
    if (engine::Camera* camera = MapCamera()) {
        const engine::Vector3 pointer = engine::Input::mousePosition();
        // The offset is in screen pixels and keeps the grabbed point under the finger. Pressing at
        // (310, 205) an object drawn at (300, 200) stores (10, 5); with the finger later at (400,
        // 300) the object goes to (390, 295).
        mouseOffset = pointer - camera->WorldToScreenPoint(WorldPos());
        mouseOffset.z = 0;
        // The starting point for the drift test in OnPressDrag.
        touchWorldPosition = PointerWorld();
    }
    const BuildingManager* manager = BuildingManager::Instance();
    // The current object is dragged at once and needs no hold, and during building no other object
    // may start one. The offset above is set before this return because that drag needs it too.
    if (manager != nullptr && (manager->CurrentObject() == this || manager->State == BuildState::Building))
        return;
    ManagerExtension::InvokeUnique(this, ACTIVATE_ARROW, ARROW_DELAY);
}

void MoveableObject::ActivateArrow() {
    // Another object's move in progress is given up first.
    if (IMoveBar* bar = Seam<IMoveBar>::ExistingInstance()) bar->No();
    SendMessage(Message::Of<ZelMessageType::OnStartHoldingBuilding>({gameObject()}));
    if (ArrowMoveObject* arrow = ArrowMoveObject::Instance()) {
        const engine::Vector3 at = transform().position();
        arrow->Show(at + engine::Vector3(0, ARROW_START_HEIGHT, 0));
        // This tween must start after Show, which kills the node's tweens. The arrow rises from
        // 1.0 to 2.5 above the object, at its own depth, while it grows.
        if (engine::GameObject* node = arrow->arrow.Get())
            engine::Tweens::Move(node->transform(),
                                 {at.x, at.y + ARROW_END_HEIGHT, node->transform().position().z},
                                 ArrowMoveObject::GROW_SECONDS)
                .SetEase(engine::Ease::Linear);
    }
    // Both timers share one delay, so the arrow goes away as the move begins.
    ManagerExtension::InvokeUnique(this, SET_ARROW_INACTIVE, MOVE_DELAY);
    ManagerExtension::InvokeUnique(this, START_MOVING, MOVE_DELAY);
}

void MoveableObject::SetArrowInactive() {
    if (ArrowMoveObject* arrow = ArrowMoveObject::Instance()) arrow->Hide();
}

void MoveableObject::CheckCancelHoldFingerAction() {
    // First stage: the arrow is not up yet and nothing was announced, so dropping the timer is
    // enough.
    if (IsInvoking(ACTIVATE_ARROW)) {
        CancelInvoke(ACTIVATE_ARROW);
        SetArrowInactive();
    }
    // Second stage: the hold was already announced, so it is closed with OnStopMoving, which sends
    // the exit message and returns the object to OriginPos. With neither timer pending the method
    // does nothing, which lets OnPressUp call it on every release.
    if (IsInvoking(START_MOVING)) {
        if (BuildingManager* manager = BuildingManager::Instance()) manager->StopMoving();
        CancelInvoke(START_MOVING);
        CancelInvoke(SET_ARROW_INACTIVE);
        SetArrowInactive();
        OnStopMoving();
    }
}

// ---- Moving ---------------------------------------------------------------------------------------

void MoveableObject::OnStartMoving() {
    // The bar and the tween may call back after this object is destroyed, so they hold a weak
    // reference and not this.
    engine::WeakRef<MoveableObject> self(this);
    if (IMoveBar* bar = Seam<IMoveBar>::Instance()) {
        bar->Show();
        bar->SubscribeYesCallBack([self] {
            MoveableObject* object = self.Get();
            if (object == nullptr) return;
            object->UpdatePosition();
            // The new cell must be stored before OnStopMoving, which returns the object to
            // OriginPos. Dragged from (4, 2) to (7, 5), yes leaves it at (7, 5) and no takes it
            // back to (4, 2).
            object->OriginPos = object->area.position;
            object->OnStopMoving();
        });
        bar->SubscribeNoCallBack([self] {
            if (MoveableObject* object = self.Get()) object->OnStopMoving();
        });
    } else {
        engine::Log::Error("MoveableObject \"" + gameObject()->name() + "\": no move bar in this scene");
    }
    if (GridBuildSystem* grid = GridBuildSystem::Instance()) grid->ClearArea();
    if (BuildingManager* manager = BuildingManager::Instance()) manager->OnEnterMovingState(this);
    if (engine::GameObject* avatar = avatarHolder.Get()) {
        // Ends a lowering still running from an earlier move, which would pull the avatar the
        // other way.
        engine::Tweens::Kill(avatar->transform());
        // Overlay and preview wait for the end of the lift; without an avatar they appear at once
        // in the branch below.
        engine::Tweens::MoveLocalY(avatar->transform(), offsetYMoving, LIFT_SECONDS).OnComplete([self] {
            MoveableObject* object = self.Get();
            if (object == nullptr) return;
            object->SetOverlay(true);
            object->DrawMoveTiles();
        });
    } else {
        SetOverlay(true);
        DrawMoveTiles();
    }
    // While moving, the object blocks neither paths nor placement.
    PickUp();
}

void MoveableObject::OnPressDrag() {
    if (!IsCurrentObject()) {
        const engine::Vector3 now = PointerWorld();
        // Small tremors of the finger are tolerated: the hold is given up only beyond HOLD_DRIFT,
        // measured in world units from where the press began.
        if ((now - touchWorldPosition).Magnitude() > HOLD_DRIFT) CheckCancelHoldFingerAction();
        return;
    }
    GridBuildSystem* grid = GridBuildSystem::Instance();
    engine::Camera* camera = MapCamera();
    if (grid == nullptr || camera == nullptr) return;
    // The previous cell is kept so that the preview is redrawn only when the cell changes, not on
    // every drag event.
    prevPosition = area.position;
    area.position = CellUnder(*grid, transform().position());
    const engine::Vector3 pointer = engine::Input::mousePosition();
    engine::Vector3 target = camera->ScreenToWorldPoint(pointer - mouseOffset);
    // The drag changes x and y only; the object keeps its depth.
    target.z = transform().position().z;
    transform().SetPosition(target);
    if (area.position != prevPosition) DrawMoveTiles();
    // Asked for on each drag event and given back in OnPressUp.
    if (TouchInputHelper* helper = TouchInputHelper::Instance()) helper->SubscribeTouchBlocker(gameObject());
    EdgePan(pointer);
}

void MoveableObject::EdgePan(engine::Vector3 pointer) {
    const int halfWidth = engine::Screen::width() / 2;
    const int halfHeight = engine::Screen::height() / 2;
    const float dx = pointer.x - static_cast<float>(halfWidth);
    const float dy = pointer.y - static_cast<float>(halfHeight);
    // On a screen 1920 wide, a pointer at x = 1900 has dx = 940 and is 960 - 940 = 20 pixels from
    // the side. A pointer outside the screen gives a negative distance and also counts as near.
    const bool nearSide = static_cast<float>(halfWidth) - std::abs(dx) < static_cast<float>(EDGE_PAN_PIXELS);
    const bool nearTopOrBottom =
        static_cast<float>(halfHeight) - std::abs(dy) < static_cast<float>(EDGE_PAN_PIXELS);
    if (!nearSide && !nearTopOrBottom) return;
    // The direction runs from the screen's centre to the finger, so near a corner the camera moves
    // diagonally. Its length is not normalized here.
    if (CameraController* controller = CameraController::Instance()) controller->MoveByDirection({dx, dy});
}

void MoveableObject::OnPressUp() {
    if (IsCurrentObject()) {
        if (TouchInputHelper* helper = TouchInputHelper::Instance())
            helper->UnsubscribeTouchBlocker(gameObject());
        // The cell is taken where the object stands now: the drag reads it one frame behind the finger,
        // and the release must not snap the object back to where it was a frame ago.
        if (const GridBuildSystem* grid = GridBuildSystem::Instance()) {
            const engine::Vector2Int now = CellUnder(*grid, transform().position());
            if (now != area.position) {
                // The preview was drawn for the cell of the last drag event, so it has to follow
                // this correction.
                area.position = now;
                DrawMoveTiles();
            }
        }
        // Snaps the object onto the grid, but the move stays open until the bar is answered:
        // OriginPos is unchanged.
        MoveToCell(area.position);
    }
    CheckCancelHoldFingerAction();
}

void MoveableObject::LowerAvatar() {
    if (engine::GameObject* avatar = avatarHolder.Get()) {
        // Stops a lift in progress, so that two tweens do not work on the same height.
        engine::Tweens::Kill(avatar->transform());
        engine::Tweens::MoveLocalY(avatar->transform(), 0, LIFT_SECONDS);
    }
}

// Ends a move whichever way it was answered, always at OriginPos; a caller that wants to keep the
// new cell stores it there first.
void MoveableObject::OnStopMoving() {
    LowerAvatar();
    SendMessage(Message::Of<ZelMessageType::OnExitMovingState>({this}));
    if (const GridBuildSystem* grid = GridBuildSystem::Instance())
        transform().SetPosition(grid->CellToWorld(OriginPos));
    // Set before PutDown, so that the object is registered again with the cell it returns to. This
    // happens even without a grid, when the transform stays where it is.
    area.position = OriginPos;
    PutDown();
    SetOverlay(false);
}

// ---- Placing a new object -------------------------------------------------------------------------

void MoveableObject::OnStartBuilding() {
    SetOverlay(true);
    // A new object starts already lifted, without the tween that OnStartMoving uses.
    if (engine::GameObject* avatar = avatarHolder.Get())
        avatar->transform().localPosition = {0, offsetYMoving, -1};
    if (BuildingManager* manager = BuildingManager::Instance()) manager->OnEnterBuildingState(this);
    IMoveBar* bar = Seam<IMoveBar>::Instance();
    if (bar != nullptr) bar->Show();
    DrawMoveTiles();
    if (bar == nullptr) {
        engine::Log::Error("MoveableObject \"" + gameObject()->name() + "\": no move bar to place it with");
        return;
    }
    engine::WeakRef<MoveableObject> self(this);
    bar->SubscribeYesCallBack([self] {
        MoveableObject* object = self.Get();
        if (object == nullptr) return;
        object->CreateGridObject();
        // From here on, refusing a later move brings the object back to this cell.
        object->OriginPos = object->area.position;
        object->OnStopBuilding();
    });
    bar->SubscribeNoCallBack([self] {
        // A refused new object has no earlier cell to return to, so it is destroyed.
        if (MoveableObject* object = self.Get()) engine::Object::Destroy(object->gameObject());
    });
}

// Unlike OnStopMoving, this leaves the object where it stands, sends no exit message and ends the
// manager's state itself.
void MoveableObject::OnStopBuilding() {
    if (BuildingManager* manager = BuildingManager::Instance()) manager->StopMoving();
    LowerAvatar();
    SetOverlay(false);
    PutDown();
}

// ---- Cells, preview and overlay -------------------------------------------------------------------

void MoveableObject::MoveToCell(engine::Vector2Int cell) {
    if (const GridBuildSystem* grid = GridBuildSystem::Instance())
        transform().SetPosition(grid->CellToWorld(cell));
    // Only the tentative cell changes; a move is made lasting by copying it to OriginPos. The cell
    // is taken over even when there is no grid to place the object with.
    area.position = cell;
}

void MoveableObject::MoveToWorld(engine::Vector3 worldPosition) {
    // Without a grid there is no cell to convert to, so the object stays put.
    if (const GridBuildSystem* grid = GridBuildSystem::Instance())
        MoveToCell(grid->WorldToCell(worldPosition));
}

void MoveableObject::MoveToScreen(engine::Vector3 screenPoint) {
    engine::Camera* camera = MapCamera();
    if (camera == nullptr) return;
    engine::Vector3 world = camera->ScreenToWorldPoint(screenPoint);
    world.z = 0;
    MoveToWorld(world);
}

// The counterpart of PutDown: call it before area changes, and PutDown after, so that the old
// cells are released and the new ones claimed.
void MoveableObject::PickUp() {
    UnsubscribeObstacle();
    UnsubscribeOccupiedTiles();
}

void MoveableObject::PutDown() {
    SubscribeObstacle();
    SubscribeOccupiedTiles();
}

void MoveableObject::DrawMoveTiles() {
    GridBuildSystem* grid = GridBuildSystem::Instance();
    if (grid == nullptr) return;
    // The zone rule reads the origin cell only.
    bool forceAllRed = false;
    if (const MapManager* map = MapManager::Instance())
        forceAllRed = !map->IsZoneUnlock(area.position) || !map->IsZoneBuildable(area.position);
    grid->DrawMoveTiles(area, forceAllRed);
}

void MoveableObject::SetOverlay(bool isOverlay) {
    if (auto* group = gameObject()->GetComponentInChildren<engine::SortingGroup>(true))
        group->sortingOrder = isOverlay ? OVERLAY_ORDER : 0;
    // Only the depth is set here; the lift and lowering tweens change only the height, so the two
    // do not disturb each other.
    if (engine::GameObject* avatar = avatarHolder.Get())
        avatar->transform().localPosition.z = isOverlay ? -2.0f : 0.0f;
}

} // namespace game
