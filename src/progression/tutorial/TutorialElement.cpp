// The tutorial step's shared completion routine.
#include "progression/tutorial/TutorialElement.h"

#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/Message.h"
#include "core/container/MessageManager.h"
#include "data/accessors/progress/DataWrapperTutorialDialog.h"
#include "data/save/DataController.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/StateMachine.h"
#include "engine/scene/WeakRef.h"
#include "platform/FirebaseServiceController.h"
#include "progression/TutorialController.h"

namespace game {

// Carries a step from its first showing to the move to the next one. OnEnable clears the finish
// guard, a subclass takes it with BeginFinish, and one of the two completion routines then
// schedules the log, the record, the announcement and the advance as delayed calls. Step numbers
// come from the order of the holder's children, so reordering them changes the logged ids and
// which step records the tutorial. StepListener keeps at most one bus subscription for a step and
// gives it back on request.
int TutorialElement::StepNumber() const {
    return gameObject()->GetSiblingIndex() + 1;
}

bool TutorialElement::IsLastStep() const {
    const engine::GameObject* holder = gameObject()->parent();
    // With three children the last has sibling index 2, hence number 3, which equals the child
    // count. A step without a holder is never the last.
    return holder != nullptr && StepNumber() == static_cast<int>(holder->childCount());
}

std::string TutorialElement::StepLogId() const {
    const TutorialController* tutorials = TutorialController::Instance();
    const std::string id = tutorials != nullptr ? tutorials->ActiveTutorial() : std::string();
    // With no tutorial controller the id part is empty, so step 3 logs as "_3".
    return id + "_" + std::to_string(StepNumber());
}

void TutorialElement::OnEnable() {
    // A step that is shown again can finish again.
    finishing_ = false;
}

bool TutorialElement::BeginFinish() {
    if (finishing_) return false;
    finishing_ = true;
    return true;
}

void TutorialElement::LogAndRecord() {
    FirebaseServiceController::LogTutorial(StepLogId());
    if (!IsLastStep()) return;
    const TutorialController* tutorials = TutorialController::Instance();
    const std::string id = tutorials != nullptr ? tutorials->ActiveTutorial() : std::string();
    if (id.empty()) {
        engine::Log::Error("The last step of a tutorial finished with no tutorial running: nothing recorded");
        return;
    }
    // Recorded before both saves below, so the snapshot and the save are taken with the tutorial
    // already complete.
    DataWrapperTutorialDialog::CompleteTutorial(id);
    if (auto* data = ManagerContainer::FindManager<DataController>()) {
        // The snapshot is taken again with the tutorial recorded: until it is dropped a pause writes the
        // snapshot, and the one from before the tutorial would undo it (and, for the tutorial that keeps a
        // new player's save, have the next start throw the whole save away).
        data->SaveBackUp();
        data->SaveData(true);
    }
}

void TutorialElement::Announce() {
    if (!IsLastStep()) return;
    const TutorialController* tutorials = TutorialController::Instance();
    // Asked by the step's object and not through ActiveTutorial, so the id does not depend on
    // which tutorial is running at this moment.
    const std::string id = tutorials != nullptr ? tutorials->GetTutorialIdOfElement(gameObject()) : "";
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->SendMessage(Message::Of<ZelMessageType::OnCompleteTutorial>({id}));
}

void TutorialElement::Advance() {
    engine::GameObject* holder = gameObject()->parent();
    auto* machine = holder != nullptr ? holder->GetComponent<engine::StateMachine>() : nullptr;
    if (machine == nullptr) {
        engine::Log::Error("Tutorial step '" + gameObject()->name() + "' has no state machine on its holder");
        return;
    }
    machine->NextState();
}

void TutorialElement::RevealAfter(engine::GameObject* shown, float seconds) {
    if (shown == nullptr) return;
    shown->SetActive(false);
    // Weak, because the content may be destroyed during the wait; the callback then does nothing.
    engine::WeakRef<engine::GameObject> later(shown);
    ManagerExtension::DelayInvoke(
        this,
        [later] {
            if (engine::GameObject* object = later.Get()) object->SetActive(true);
        },
        seconds, true);
}

void TutorialElement::CompleteNextFrame() {
    engine::WeakRef<TutorialElement> self(this);
    ManagerExtension::DelayInvoke(
        this,
        [self] {
            TutorialElement* step = self.Get();
            if (step == nullptr) return;
            step->LogAndRecord();
            // Sent while this step is still the holder's current one; the advance comes after it.
            step->Announce();
            step->Advance();
        },
        0, true);
}

void TutorialElement::CompleteWithDelayedAdvance(float seconds) {
    engine::WeakRef<TutorialElement> self(this);
    ManagerExtension::DelayInvoke(
        this,
        [self] {
            if (TutorialElement* step = self.Get()) step->LogAndRecord();
        },
        0, true);
    ManagerExtension::DelayInvoke(
        this,
        [self] {
            TutorialElement* step = self.Get();
            if (step == nullptr) return;
            // Here the machine moves on before the end is announced, the reverse of
            // CompleteNextFrame. The step is looked up afresh, as it may have gone during the
            // wait.
            step->Advance();
            step->Announce();
        },
        seconds, true);
}

bool MatchesEventParameter(const Message& message, const std::string& eventParameter) {
    if (eventParameter.empty()) return true;
    const std::string* id = message.LeadingId();
    // A message without a leading id passes even when a parameter is set.
    return id == nullptr || *id == eventParameter;
}

void StepListener::Subscribe(IMessageHandle* handler, ZelMessageType type) {
    // A second call is ignored, even with another type; Unsubscribe must come first.
    if (handler_ != nullptr) return;
    auto* bus = ManagerContainer::FindManager<MessageManager>();
    if (bus == nullptr) return;
    bus->AddSubscriber(type, handler);
    handler_ = handler;
    type_ = type;
}

void StepListener::Unsubscribe() {
    if (handler_ == nullptr) return;
    // Uses the type stored at subscription, so a change to the owner's own field in between cannot
    // leave the old subscription behind.
    if (auto* bus = ManagerContainer::FindManager<MessageManager>()) bus->RemoveSubscriber(type_, handler_);
    handler_ = nullptr;
}

} // namespace game
