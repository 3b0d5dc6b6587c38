// The wheel building's restore, level-up and what its tap opens.
#include "objects/buildings/WheelBuilding.h"

#include "core/pool/AnimatorSkeletonController.h"
#include "data/accessors/island/DataWrapperBuilding.h"
#include "data/tables/ConfigWrapperBuilding.h"
#include "engine/base/Log.h"
#include "ui/framework/Seam.h"
#include "ui/framework/seams/IPirateWheel.h"

namespace game {

// Plays the working animation once the building has a level and sends its tap either to the
// upgrade or to the wheel. Init and LevelUp both run the base step first, then
// PlayWorkingWhenBuilt, which reads the level that step leaves behind.
void WheelBuilding::Init(engine::Vector2Int cell) {
    BuildingObject::Init(cell);
    PlayWorkingWhenBuilt();
}

void WheelBuilding::LevelUp() {
    BuildingObject::LevelUp();
    PlayWorkingWhenBuilt();
}

void WheelBuilding::PlayWorkingWhenBuilt() {
    if (DataWrapperBuilding::GetBuildingLevel(id) <= 0) return;
    if (AnimatorSkeletonController* skin = CurrentSkeleton()) skin->PlayAnimation(WORKING);
}

void WheelBuilding::OpenFunctionPanel() {
    // With a highest level of 3, levels 0 to 2 lead to the upgrade and level 3 opens the wheel.
    if (DataWrapperBuilding::GetBuildingLevel(id) < ConfigWrapperBuilding::GetBuildingMaxLevel(id)) {
        OpenUpgradeOrRefuse();
        return;
    }
    if (IPirateWheel* wheel = Seam<IPirateWheel>::Instance()) {
        wheel->Show();
        return;
    }
    engine::Log::Error("wheel building \"" + id + "\": the pirate wheel is not in this scene");
}

} // namespace game
