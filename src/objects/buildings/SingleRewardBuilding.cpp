// The single-reward building: its collect button, its one reward and its upgrade path.
#include "objects/buildings/SingleRewardBuilding.h"

#include "core/audio/AudioManager.h"
#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/MessageManager.h"
#include "core/text/GameUtils.h"
#include "data/accessors/island/DataWrapperBuilding.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/saved/AchievementState.h"
#include "data/records/saved/BuildingState.h"
#include "data/records/sheets/BuildingData.h"
#include "data/save/DataController.h"
#include "data/tables/ConfigWrapperBuilding.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/world2d/Camera.h"
#include "ui/framework/ItemProp.h"
#include "world/camera/CameraController.h"

namespace game {

// Pays a building's one reward and keeps its collect button in step with that. The saved collect
// stamp is the single record of payment: zero means still owed, anything else means taken, and a
// building with no saved state counts as not collected. Init and LevelUp refresh the button from
// that stamp and the building's level, while a tap or the button itself leads to OnClickHarvest,
// which stamps, pays, announces and saves in one pass.
bool SingleRewardBuilding::IsCollected() const {
    const BuildingState* state = DataWrapperBuilding::GetBuildingState(id);
    return state != nullptr && state->timeStampCollect != 0;
}

void SingleRewardBuilding::Init(engine::Vector2Int cell) {
    BuildingObject::Init(cell);
    // Replaces the template's value, so it has to be set before UpdateButton compares the level
    // with it.
    levelToReceiveReward = ConfigWrapperBuilding::GetBuildingMaxLevel(id);
    UpdateButton();
}

void SingleRewardBuilding::LevelUp() {
    BuildingObject::LevelUp();
    UpdateButton();
}

void SingleRewardBuilding::UpdateButton() {
    engine::GameObject* button = buttonCollect.Get();
    if (button == nullptr) return;
    // With a highest level of 3 the button is hidden at level 2, appears at level 3 and stays
    // hidden once the stamp is set.
    button->SetActive(!IsCollected() && DataWrapperBuilding::GetBuildingLevel(id) >= levelToReceiveReward);
}

// Below the paying level a tap leads to the upgrade; at that level it collects, and after
// collecting it does nothing.
void SingleRewardBuilding::OpenFunctionPanel() {
    if (DataWrapperBuilding::GetBuildingLevel(id) < levelToReceiveReward) {
        OpenUpgradeOrRefuse();
        return;
    }
    if (!IsCollected()) OnClickHarvest();
}

void SingleRewardBuilding::OnClickHarvest() {
    BuildingState* state = DataWrapperBuilding::GetBuildingState(id);
    // The collect button gets here without passing through OpenFunctionPanel, so the level and the
    // stamp are tested again.
    if (state == nullptr || state->timeStampCollect != 0 ||
        DataWrapperBuilding::GetBuildingLevel(id) < levelToReceiveReward)
        return;
    const BuildingData* row = DataWrapperBuilding::GetCurrentBuildingData(id);
    // Tested before the stamp is written: a missing row leaves the reward uncollected, so it can
    // still be taken later.
    if (row == nullptr) {
        engine::Log::Error("single reward \"" + id +
                           "\": no design row to read its reward from; nothing paid");
        return;
    }
    // Stamped ahead of the payout, so a repeated call during the steps below stops at the guard
    // above. The save further down then covers both the stamp and the item.
    state->timeStampCollect = TimeManager::UnixTimeNow();
    const CountObject reward = row->reward;
    GameUtils::LogCurrencyEarn(reward.id, id, reward.count, "Ingame");
    // Keeps its default value when the button or the camera is missing; only the start of the
    // flight depends on it, not the payment.
    engine::Vector2 from;
    if (engine::GameObject* button = buttonCollect.Get())
        if (CameraController* camera = CameraController::Instance())
            from = camera->WorldToOverlay(button->transform().position()).XY();
    ItemProp::Spawn(reward.id, reward.count, from, true);
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->SendMessage(Message::Of<ZelMessageType::OnMiningResource>({id}));
    DataWrapperItem::AddItem(reward.id, reward.count, false);
    if (AchievementState* counter = DataWrapperQuest::GetAchievement(AchievementType::MiningResource, id))
        counter->count += 1;
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);

    // The delayed call holds a weak reference and looks up both building and button again, since
    // either may be gone by then.
    engine::WeakRef<SingleRewardBuilding> self(this);
    ManagerExtension::DelayInvoke(
        this,
        [self] {
            if (SingleRewardBuilding* building = self.Get())
                if (engine::GameObject* button = building->buttonCollect.Get()) button->SetActive(false);
        },
        HIDE_DELAY);
    if (collectClip)
        if (auto* audio = ManagerContainer::FindManager<AudioManager>()) audio->PlayOneShot(collectClip);
}

} // namespace game
