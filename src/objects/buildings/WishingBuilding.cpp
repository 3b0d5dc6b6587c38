// The wishing building's restore, level-up and what its tap opens.
#include "objects/buildings/WishingBuilding.h"

#include "core/pool/AnimatorSkeletonController.h"
#include "data/accessors/island/DataWrapperBuilding.h"
#include "data/tables/ConfigWrapperBuilding.h"
#include "engine/base/Log.h"

namespace game {

void WishingBuilding::Init(engine::Vector2Int cell) {
    BuildingObject::Init(cell);
    PlayWorkingWhenBuilt();
}

void WishingBuilding::LevelUp() {
    BuildingObject::LevelUp();
    PlayWorkingWhenBuilt();
}

void WishingBuilding::PlayWorkingWhenBuilt() {
    if (DataWrapperBuilding::GetBuildingLevel(id) <= 0) return;
    if (AnimatorSkeletonController* skin = CurrentSkeleton()) skin->PlayAnimation(WORKING);
}

void WishingBuilding::OpenFunctionPanel() {
    if (DataWrapperBuilding::GetBuildingLevel(id) < ConfigWrapperBuilding::GetBuildingMaxLevel(id)) {
        OpenUpgradeOrRefuse();
        return;
    }
    // The wishing-tree game belongs to the live operations; a build without it has nowhere to send the
    // player, which the log says instead of failing silently.
    engine::Log::Info("wishing building \"" + id + "\": no wishing-tree game in this build");
}

} // namespace game
