// The passive hint's checks at its start, on its number's completion and when it is switched off.
#include "progression/tutorial/PassiveTutorialObject.h"

#include "core/container/ManagerContainer.h"
#include "core/container/Message.h"
#include "core/container/MessageManager.h"
#include "data/accessors/progress/DataWrapperTutorialDialog.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "progression/TutorialController.h"

#include <string>

namespace game {

// Runs a hint from numbering to removal. The panel assigns the number first, because Start
// compares it with the save and either destroys the hint or subscribes it to completions. From
// then on a completion with the same number or a disable ends it, and `subscribed_` records
// whether there is a subscription to give back.
void PassiveTutorialObject::AssignId(engine::GameObject* hint, int number) {
    if (hint == nullptr) return;
    if (auto* passive = hint->GetComponent<PassiveTutorialObject>())
        passive->id = number;
    else
        engine::Log::Error("hint '" + hint->name() + "' has no PassiveTutorialObject: hint " +
                           std::to_string(number) + " does not take itself away");
}

void PassiveTutorialObject::Start() {
    const TutorialController* tutorials = TutorialController::Instance();
    const bool tutorialRunning = tutorials != nullptr && !tutorials->ActiveTutorial().empty();
    if (DataWrapperTutorialDialog::IsPassiveTutorialCompleted(id) || tutorialRunning) {
        engine::Object::Destroy(gameObject());
        return;
    }
    if (auto* bus = ManagerContainer::FindManager<MessageManager>()) {
        bus->AddSubscriber(ZelMessageType::OnCompletePassiveTutorial, this);
        // Set only when a bus was found, so Unsubscribe never removes a handler that was not
        // added. Without a bus the hint still ends through OnDisable.
        subscribed_ = true;
    }
}

void PassiveTutorialObject::Handle(const Message& message) {
    if (message.type != ZelMessageType::OnCompletePassiveTutorial) return;
    // Completions of other hints arrive here too and leave this one in place.
    if (message.Payload<ZelMessageType::OnCompletePassiveTutorial>().id != id) return;
    Unsubscribe();
    engine::Object::Destroy(gameObject());
}

void PassiveTutorialObject::OnDisable() {
    Unsubscribe();
    engine::Object::Destroy(gameObject());
}

void PassiveTutorialObject::OnDestroy() {
    Unsubscribe();
}

void PassiveTutorialObject::Unsubscribe() {
    if (!subscribed_) return;
    // Cleared first, so when OnDisable is followed by OnDestroy the second call returns at once.
    subscribed_ = false;
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->RemoveSubscriber(ZelMessageType::OnCompletePassiveTutorial, this);
}

} // namespace game
