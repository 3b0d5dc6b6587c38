// Where a building's touchable part sorts.
#include "objects/buildings/BuildingButton.h"

#include "engine/scene/GameObject.h"
#include "objects/buildings/BuildingObject.h"

namespace game {

// Sorts the button by the render position of the building found through its parent, or by its own
// transform without one, lowered by FRONT_OFFSET to land just in front.
engine::Vector3 BuildingButton::GetRenderPosition() {
    engine::GameObject* parent = gameObject()->parent();
    auto* building = parent != nullptr ? parent->GetComponentInParent<BuildingObject>(true) : nullptr;
    engine::Vector3 at = building != nullptr ? building->GetRenderPosition() : transform().position();
    at.y -= FRONT_OFFSET;
    return at;
}

} // namespace game
