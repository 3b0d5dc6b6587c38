// The tutorial queue and its start loop, a run from its start to its end, and abandoning it.
#include "progression/TutorialController.h"

#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/Message.h"
#include "core/container/MessageManager.h"
#include "core/input/TouchInputHelper.h"
#include "data/accessors/progress/DataWrapperTutorialDialog.h"
#include "data/save/DataController.h"
#include "data/save/PlayerPrefController.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/StateMachine.h"

namespace game {

namespace {
MessageManager* Bus() {
    return ManagerContainer::FindManager<MessageManager>();
}

void DropSnapshot() {
    if (auto* data = ManagerContainer::FindManager<DataController>()) {
        data->gameDataBackUp.clear();
        data->mapDataBackUp.clear();
    }
}
} // namespace

void TutorialController::OnRegistration() {
    ITutorialRequests::Slot().Register(this, this);
    if (MessageManager* bus = Bus()) {
        bus->AddSubscriber(ZelMessageType::OnCompleteTutorial, this);
        subscribed_ = true;
    }
    // With tutorials skipped every one of the island counts as played; the next save keeps that.
    if (PlayerPrefController::SkipTutorial()) {
        for (const TutorialHolder& holder : tutorials)
            DataWrapperTutorialDialog::CompleteTutorial(holder.id);
    }
}

void TutorialController::Start() {
    StartCoroutine(StartLoop());
}

void TutorialController::OnDestroy() {
    if (subscribed_)
        if (MessageManager* bus = Bus()) bus->RemoveSubscriber(ZelMessageType::OnCompleteTutorial, this);
    subscribed_ = false;
    // A drop still pending when the island goes would never run: the snapshot of a finished tutorial
    // would hold back every unforced save of the next island.
    if (delayEmptyBackupDataRoutine.IsRunning()) {
        delayEmptyBackupDataRoutine.Stop();
        DropSnapshot();
    }
    ITutorialRequests::Slot().Withdraw(this);
    SceneService<TutorialController>::OnDestroy();
}

void TutorialController::Show(const std::string& id) {
    if (id.empty() || DataWrapperTutorialDialog::HasTutorialPlayed(id) ||
        PlayerPrefController::SkipTutorial())
        return;
    queueTut.push_back({id});
}

engine::Routine TutorialController::StartLoop() {
    for (;;) {
        // At most one start a frame: a tutorial that ends at once leaves the next for a later frame.
        if (!queueTut.empty() && activeTutorial_.empty()) {
            const std::string id = queueTut.front().id;
            queueTut.pop_front();
            if (!DataWrapperTutorialDialog::HasTutorialPlayed(id)) ActivateTut(id);
        }
        co_await engine::NextFrame{};
    }
}

void TutorialController::ActivateTut(const std::string& id) {
    const TutorialHolder* holder = nullptr;
    for (const TutorialHolder& entry : tutorials) {
        if (entry.id == id) {
            holder = &entry;
            break;
        }
    }
    if (holder == nullptr || holder->holderObject.Get() == nullptr) return;
    engine::StateMachine* machine = stateMachine.Get();
    if (machine == nullptr) {
        engine::Log::Error("TutorialController has no state machine: tutorial \"" + id + "\" cannot run");
        return;
    }
    // An earlier run's pending drop would throw away the snapshot taken now.
    StopEmptyBackup();
    // The snapshot comes before anything of the tutorial runs.
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveBackUp();
    // Until the run is recorded a forced save writes the snapshot.
    DataWrapperTutorialDialog::SetPlayingTutorial(true);
    machine->ChangeState(holder->holderObject.Get());
    activeTutorial_ = id;
    if (TouchInputHelper* touch = TouchInputHelper::Instance()) touch->SubscribeTouchBlocker(gameObject());
    if (MessageManager* bus = Bus()) bus->SendMessage(Message::Of<ZelMessageType::OnOpenTutorial>());
}

void TutorialController::Handle(const Message& message) {
    if (message.type != ZelMessageType::OnCompleteTutorial) return;
    if (TouchInputHelper* touch = TouchInputHelper::Instance()) touch->UnsubscribeTouchBlocker(gameObject());
    activeTutorial_.clear();
    if (engine::StateMachine* machine = stateMachine.Get()) machine->ChangeState(0);
    // Until the drop, saves behave as during the tutorial: unforced ones wait, a forced one writes the
    // snapshot (taken again when the tutorial was recorded).
    StopEmptyBackup();
    delayEmptyBackupDataRoutine = ManagerExtension::DelayInvoke(this, DropSnapshot, EMPTY_BACKUP_DELAY, true);
}

void TutorialController::StopEmptyBackup() {
    if (delayEmptyBackupDataRoutine.IsRunning()) delayEmptyBackupDataRoutine.Stop();
    delayEmptyBackupDataRoutine = {};
}

void TutorialController::SkipTutorial() {
    activeTutorial_.clear();
    DataWrapperTutorialDialog::SetPlayingTutorial(false);
    if (TouchInputHelper* touch = TouchInputHelper::Instance()) touch->UnsubscribeTouchBlocker(gameObject());
    if (engine::StateMachine* machine = stateMachine.Get()) machine->ChangeState(0);
}

std::string TutorialController::GetTutorialIdOfElement(const engine::GameObject* element) const {
    const engine::GameObject* parent = element != nullptr ? element->parent() : nullptr;
    for (const TutorialHolder& holder : tutorials) {
        if (parent != nullptr && holder.holderObject.Get() == parent) return holder.id;
    }
    return "";
}

} // namespace game
