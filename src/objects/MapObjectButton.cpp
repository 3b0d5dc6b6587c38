// Where a map object's touchable part sorts, and whether the finger is on it.
#include "objects/MapObjectButton.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/world2d/Camera.h"
#include "engine/world2d/Collider2D.h"
#include "engine/world2d/Physics2D.h"
#include "objects/MapGridObject.h"
#include "world/camera/CameraController.h"

namespace game {

// Places a map object's button in the tap order and tests the pointer against its shape. The
// search for the owner starts at the parent, and a button without an owner sorts by its own
// position. An owner at y 2 puts the button at 1.999.
engine::Vector3 MapObjectButton::GetRenderPosition() {
    engine::GameObject* parent = gameObject()->parent();
    auto* owner = parent != nullptr ? parent->GetComponentInParent<MapGridObject>(true) : nullptr;
    engine::Vector3 at = owner != nullptr ? owner->GetRenderPosition() : transform().position();
    at.y -= FRONT_OFFSET;
    return at;
}

bool MapObjectButton::IsUnderPointer() const {
    CameraController* controller = CameraController::Instance();
    engine::Camera* camera = controller != nullptr ? controller->MainCamera() : nullptr;
    if (camera == nullptr || !gameObject()->activeInHierarchy() || !engine::Input::pointerPresent())
        return false;
    const engine::Vector3 world = camera->ScreenToWorldPoint(engine::Input::mousePosition());
    // Every shape at the point is looked at, not just the first, so another collider lying over
    // the button does not hide it.
    for (const engine::Collider2D* shape : engine::Physics2D::OverlapPointAll(world.XY()))
        if (shape->gameObject() == gameObject()) return true;
    return false;
}

} // namespace game
