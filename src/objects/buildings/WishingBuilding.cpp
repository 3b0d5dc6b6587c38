// The wishing building's restore, level-up and what its tap opens.
#include "objects/buildings/WishingBuilding.h"

#include "core/pool/AnimatorSkeletonController.h"
#include "data/accessors/island/DataWrapperBuilding.h"
#include "data/tables/ConfigWrapperBuilding.h"
#include "engine/base/Log.h"
#include "ui/framework/Seam.h"
#include "ui/framework/seams/IWishingTreePanel.h"

namespace game {

// Starts the working animation on restore and after each level-up, and chooses by level what a tap
// opens. The base step comes first in both, because PlayWorkingWhenBuilt reads the saved level and
// asks for the current skeleton only afterwards.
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
    // With a highest level of 4, a tap at level 3 still leads to the upgrade; at level 4 it shows
    // the wishing-tree panel.
    if (DataWrapperBuilding::GetBuildingLevel(id) < ConfigWrapperBuilding::GetBuildingMaxLevel(id)) {
        OpenUpgradeOrRefuse();
        return;
    }
    if (IWishingTreePanel* game = Seam<IWishingTreePanel>::Instance()) {
        game->Show();
        return;
    }
    engine::Log::Error("wishing building \"" + id + "\": the wishing-tree game is not in this scene");
}

} // namespace game
