// The cave's restore and level-up.
#include "objects/buildings/CaveBuilding.h"

#include "core/pool/AnimatorSkeletonController.h"
#include "data/accessors/island/DataWrapperBuilding.h"

namespace game {

// Adds the "Working" animation to the base's restore and level-up. The base runs first because it
// chooses the skin that the animation then plays on; at level 0 nothing is added.
void CaveBuilding::Init(engine::Vector2Int cell) {
    BuildingObject::Init(cell);
    PlayWorkingWhenBuilt();
}

void CaveBuilding::LevelUp() {
    BuildingObject::LevelUp();
    PlayWorkingWhenBuilt();
}

void CaveBuilding::PlayWorkingWhenBuilt() {
    if (DataWrapperBuilding::GetBuildingLevel(id) <= 0) return;
    if (AnimatorSkeletonController* skin = CurrentSkeleton()) skin->PlayAnimation(WORKING);
}

} // namespace game
