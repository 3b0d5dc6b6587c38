// The find arrow: where each form places it, what it follows, where the camera goes.
#include "world/harvest/ArrowFind.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/world2d/Camera.h"
#include "world/camera/CameraController.h"
#include "world/grid/GridBuildSystem.h"
#include "world/zones/Bridge.h"

namespace game {

namespace {
constexpr engine::Vector3 kUp{0, 1, 0};
}

void ArrowFind::OnRegistration() {
    // The arrow is hidden when the map scene starts.
    if (engine::GameObject* shown = arrow.Get()) shown->SetActive(false);
}

// Reads the arrow's own active flag, not its parents'.
bool ArrowFind::IsShown() const {
    const engine::GameObject* shown = arrow.Get();
    return shown != nullptr && shown->activeSelf();
}

// Nothing is followed in this form: Update leaves the arrow at `at` even if `cameraTarget` moves.
void ArrowFind::Show(engine::Vector3 at, engine::GameObject* cameraTarget, engine::Vector3 cameraOffset) {
    Place(at, nullptr, 0);
    MoveCamera(cameraTarget, cameraOffset);
}

void ArrowFind::Show(Bridge* bridge) {
    if (bridge == nullptr) return;
    // The height goes in twice, once in the position and once as the follow offset, and the two
    // must agree. A bridge at y 3 puts the arrow at 5, and Update then keeps it at 3 + 2; a
    // different offset would make it jump.
    Place(bridge->gameObject()->transform().position() + kUp * 2.0f, bridge->gameObject(), 2.0f);
    MoveCamera(bridge->gameObject(), kUp);
}

void ArrowFind::Show(engine::GameObject* object, float offset) {
    if (object == nullptr) return;
    Place(object->transform().position() + kUp * offset, object, offset);
    // An interface element is already on screen.
    if (object->GetComponentInParent<engine::Canvas>(true) == nullptr) MoveCamera(object, kUp);
}

void ArrowFind::Show(engine::Vector2Int cell) {
    currentCellPos = cell;
    const GridBuildSystem* grid = GridBuildSystem::Instance();
    // Without a grid, both the arrow and the camera go to the world origin.
    const engine::Vector3 at = grid != nullptr ? grid->CellToWorld(cell) : engine::Vector3{};
    Place(at, nullptr, 0);
    if (CameraController* camera = CameraController::Instance()) camera->MoveTo(at, CAMERA_SECONDS);
}

// Neither shows the arrow nor restarts the hide wait. While objMove is set, the next Update
// overwrites this position.
void ArrowFind::SetPosition(const Vector3Holder& position) {
    if (engine::GameObject* shown = arrow.Get()) shown->transform().SetPosition(position.value);
}

void ArrowFind::Hide() {
    if (engine::GameObject* shown = arrow.Get()) shown->SetActive(false);
}

void ArrowFind::Update() {
    const engine::GameObject* followed = objMove.Get();
    engine::GameObject* shown = arrow.Get();
    if (followed == nullptr || shown == nullptr) return;
    const engine::Vector3 p = followed->transform().position();
    // The z is flattened to 0 whatever the depth of the followed object.
    shown->transform().SetPosition({p.x, p.y + offsetY, 0});
}

void ArrowFind::Place(engine::Vector3 at, engine::GameObject* follow, float followOffset) {
    // Reset even for null, otherwise Update would drag the arrow back to the object of an earlier
    // call.
    objMove.Reset(follow);
    offsetY = followOffset;
    engine::GameObject* shown = arrow.Get();
    if (shown == nullptr) return;
    shown->transform().SetPosition(at);
    shown->SetActive(true);
    // An earlier wait left running would hide the new arrow too soon: shown at 0 s and again at 3
    // s, it must go at 8 s, not at 5 s.
    if (hide_.IsRunning()) StopCoroutine(hide_);
    hide_ = StartCoroutine(HideLater());
}

void ArrowFind::MoveCamera(engine::GameObject* target, engine::Vector3 offset) {
    if (CameraController* camera = CameraController::Instance())
        camera->MoveTo(target, offset, CAMERA_SECONDS);
}

engine::Routine ArrowFind::HideLater() {
    co_await engine::WaitSeconds{HIDE_DELAY};
    Hide();
}

} // namespace game
