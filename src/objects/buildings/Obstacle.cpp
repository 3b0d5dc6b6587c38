// The obstacle: blocking by level, its hint, its refusals and its clearing counted as a harvest.
#include "objects/buildings/Obstacle.h"

#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "data/accessors/island/DataWrapperBuilding.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/saved/AchievementState.h"
#include "data/save/DataController.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace game {

// Blocks its cells while the saved level is below levelToNotBeObstacle and shows a hint when it
// can be upgraded. Init sets both from the saved level, LevelUp sets them again after a rise, and
// bus messages refresh the hint while the object is active. The hint relies on the same CanUpgrade
// rule as the tap.
void Obstacle::Init(engine::Vector2Int cell) {
    BuildingObject::Init(cell);
    UpdateHint();
    // The saved level decides: below the threshold it blocks, from it on it stays free.
    if (DataWrapperBuilding::GetBuildingLevel(id) < levelToNotBeObstacle)
        SubscribeObstacle();
    else
        UnsubscribeObstacle();
}

void Obstacle::OnActivate() {
    BuildingObject::OnActivate();
    // An obstacle without a hint object has nothing to refresh, so it does not listen.
    if (upgradeableNoti.Get() != nullptr) hintMessages_.Subscribe();
}

void Obstacle::OnDeactivate() {
    hintMessages_.Unsubscribe();
    BuildingObject::OnDeactivate();
}

void Obstacle::Handle(const Message& message) {
    BuildingObject::Handle(message);
    switch (message.type) {
    case ZelMessageType::OnCompleteQuest:
    case ZelMessageType::OnLevelUp:
    case ZelMessageType::OnCompleteTutorial:
        UpdateHint();
        break;
    // The hint stays out of the way when a tutorial opens; OnCompleteTutorial works it out again.
    case ZelMessageType::OnOpenTutorial:
        SetHint(false);
        break;
    default:
        break;
    }
}

void Obstacle::SetHint(bool shown) {
    if (engine::GameObject* hint = upgradeableNoti.Get()) hint->SetActive(shown);
}

void Obstacle::UpdateHint() {
    if (upgradeableNoti.Get() == nullptr) return;
    int rejectId = REJECT_NONE;
    const bool upgradeable = CanUpgrade(rejectId);
    // Both conditions must hold: with a minimum of 1, an obstacle at level 0 shows no hint even if
    // it can be upgraded.
    SetHint(upgradeable && DataWrapperBuilding::GetBuildingLevel(id) >= minLevelToShowUpgradeNoti);
}

void Obstacle::OnNotOpenFunctionPanel(int rejectId) {
    if (rejectId == REJECT_QUEST || rejectId == REJECT_PLAYER_LEVEL) {
        BuildingObject::OnNotOpenFunctionPanel(rejectId);
        return;
    }
    // At the highest level there is no notice; the bounce that OnClick may have just started is
    // stopped and the scale put back to 1, so the image does not stay enlarged.
    if (engine::GameObject* avatar = avatarHolder.Get()) {
        engine::Tweens::Kill(avatar->transform());
        avatar->transform().localScale = {1, 1, 1};
    }
}

void Obstacle::LevelUp() {
    BuildingObject::LevelUp();
    // With a threshold of 1, the rise from 0 to 1 frees the cells.
    if (DataWrapperBuilding::GetBuildingLevel(id) >= levelToNotBeObstacle) UnsubscribeObstacle();
    const std::string reported = ReportedId();
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->SendMessage(Message::Of<ZelMessageType::OnMiningResource>({reported}));
    // Unlike the BuildHouse count, which is set to the level, this one grows by one with each
    // level-up.
    if (AchievementState* counter =
            DataWrapperQuest::GetAchievement(AchievementType::MiningResource, reported))
        counter->count += 1;
    UpdateHint();
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
}

} // namespace game
