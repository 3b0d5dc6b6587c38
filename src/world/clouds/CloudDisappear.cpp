// A trigger cloud of the island.
#include "world/clouds/CloudDisappear.h"

#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/MessageManager.h"
#include "data/accessors/island/DataWrapperBridge.h"
#include "data/accessors/island/DataWrapperBuilding.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/accessors/progress/DataWrapperTutorialDialog.h"
#include "data/records/saved/BridgeState.h"
#include "data/save/PlayerPrefController.h"
#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "world/clouds/Cloud.h"
#include "world/map/MapManager.h"

namespace game {

// Hides a trigger cloud once its configured event has happened, whether before the scene started
// or while it runs. StartRoutine asks the saved state through HasHappened and subscribes only when
// the answer is no; later messages reach Handle, which compares them with id, value or cell and
// calls Disappear. The flag subscribed_ keeps subscribing and unsubscribing paired, also when the
// cloud is disabled or destroyed.
void CloudDisappear::Start() {
    StartCoroutine(StartRoutine());
}

engine::Routine CloudDisappear::StartRoutine() {
    if (PlayerPrefController::SkipTutorial()) {
        gameObject()->SetActive(false);
        co_return;
    }
    // The frame's wait gives other objects time to start. HasHappened takes a missing map or
    // mineral as already mined, so testing too early could hide the cloud wrongly.
    co_await engine::WaitFrames{1};
    if (HasHappened()) {
        gameObject()->SetActive(false);
        co_return;
    }
    Subscribe();
}

bool CloudDisappear::HasHappened() const {
    switch (eventToDisappear) {
    case ZelMessageType::OnMiningResource: {
        const MapManager* map = MapManager::Instance();
        return map == nullptr || map->GetMineral(cell) == nullptr;
    }
    case ZelMessageType::OnBuildHouse:
        // Searching from position 0 accepts only ids that begin with the prefix. A bridge counts
        // as soon as it is unlocked, and value plays no part here.
        if (id.rfind("br_", 0) == 0) {
            const BridgeState* bridge = DataWrapperBridge::GetBridgeState(id);
            return bridge != nullptr && bridge->isUnlocked;
        }
        // A higher level also counts: with value 2, levels 2 and 3 pass and level 1 does not.
        return DataWrapperBuilding::GetBuildingLevel(id) >= value;
    case ZelMessageType::OnCompleteQuest:
        return DataWrapperQuest::IsQuestCompleted(id);
    case ZelMessageType::OnLevelUp:
        return DataWrapperInfo::Level() >= value;
    case ZelMessageType::OnCompleteTutorial:
        return DataWrapperTutorialDialog::HasTutorialPlayed(id);
    default:
        return false;
    }
}

void CloudDisappear::Handle(const Message& message) {
    // Tested before the event type, since this message applies whatever the cloud waits for; it
    // hides at once, without the animation.
    if (message.type == ZelMessageType::OnSkipTutorial) {
        Unsubscribe();
        gameObject()->SetActive(false);
        return;
    }
    if (message.type != eventToDisappear) return;
    bool holds = false;
    switch (eventToDisappear) {
    case ZelMessageType::OnMiningResource: {
        const auto& mined = message.Payload<ZelMessageType::OnMiningResource>().cell;
        // A message without a cell never matches, so only mining at exactly this cell clears the
        // cloud.
        holds = mined.has_value() && *mined == cell;
        break;
    }
    case ZelMessageType::OnBuildHouse: {
        const auto& built = message.Payload<ZelMessageType::OnBuildHouse>();
        holds = built.id == id && built.level >= value;
        break;
    }
    case ZelMessageType::OnCompleteQuest:
        holds = message.Payload<ZelMessageType::OnCompleteQuest>().id == id;
        break;
    case ZelMessageType::OnCompleteTutorial:
        holds = message.Payload<ZelMessageType::OnCompleteTutorial>().id == id;
        break;
    case ZelMessageType::OnLevelUp:
        // The level is read from the player's data, not from the message.
        holds = DataWrapperInfo::Level() >= value;
        break;
    default:
        break;
    }
    if (holds) Disappear();
}

void CloudDisappear::Disappear() {
    // Done first, so that a second matching message during the animation cannot start it again.
    Unsubscribe();
    for (engine::Animator* animator : gameObject()->GetComponentsInChildren<engine::Animator>(true)) {
        animator->SetEnabled(true);
        animator->Play("Disappear");
    }
    engine::WeakRef<engine::GameObject> self(gameObject());
    ManagerExtension::DelayInvoke(
        this,
        [self] {
            if (engine::GameObject* object = self.Get()) object->SetActive(false);
        },
        Cloud::kDisappearTime);
}

void CloudDisappear::Subscribe() {
    if (subscribed_) return;
    auto* bus = ManagerContainer::FindManager<MessageManager>();
    if (bus == nullptr) return;
    bus->AddSubscriber(eventToDisappear, this);
    bus->AddSubscriber(ZelMessageType::OnSkipTutorial, this);
    subscribed_ = true;
}

void CloudDisappear::Unsubscribe() {
    if (!subscribed_) return;
    if (auto* bus = ManagerContainer::FindManager<MessageManager>()) {
        bus->RemoveSubscriber(eventToDisappear, this);
        bus->RemoveSubscriber(ZelMessageType::OnSkipTutorial, this);
    }
    // Cleared even when the bus is already gone, so later calls from OnDisable or OnDestroy do
    // nothing.
    subscribed_ = false;
}

void CloudDisappear::OnDisable() {
    Unsubscribe();
}

void CloudDisappear::OnDestroy() {
    Unsubscribe();
}

} // namespace game
