// The level-up of a building.
#include "objects/buildings/BuildingLevelUp.h"

#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "data/accessors/island/DataWrapperBuilding.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/saved/AchievementState.h"
#include "data/records/saved/BuildingState.h"
#include "data/save/DataController.h"
#include "objects/buildings/BuildingObject.h"

namespace game {

// Carries out one level-up on the saved state and then on the scene object. The saved level rises
// first because building.LevelUp() reads it back to choose the skin and, in some kinds, to stop
// blocking.
bool BuildingLevelUp::Apply(BuildingObject& building) {
    BuildingState* state = DataWrapperBuilding::GetBuildingState(building.id);
    if (state == nullptr) return false;
    state->level += 1;
    state->upgradeCompleted.clear();
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->SendMessage(Message::Of<ZelMessageType::OnBuildHouse>({building.id, state->level, &building}),
                         NOTICE_DELAY);
    building.LevelUp();
    // Set rather than incremented, so the count follows the level: going from 2 to 3 leaves 3
    // here.
    if (AchievementState* counter =
            DataWrapperQuest::GetAchievement(AchievementType::BuildHouse, building.id))
        counter->count = state->level;
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
    return true;
}

} // namespace game
