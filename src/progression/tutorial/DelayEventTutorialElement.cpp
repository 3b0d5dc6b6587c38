// The message-finished tutorial step with a delayed advance.
#include "progression/tutorial/DelayEventTutorialElement.h"

#include "core/container/ManagerExtension.h"

namespace game {

void DelayEventTutorialElement::OnEnable() {
    TutorialElement::OnEnable();
    listener_.Subscribe(this, listenerType);
}

void DelayEventTutorialElement::OnDisable() {
    listener_.Unsubscribe();
}

void DelayEventTutorialElement::Handle(const Message& message) {
    if (message.type != listenerType || !MatchesEventParameter(message, eventParameter)) return;
    if (!BeginFinish()) return;
    listener_.Unsubscribe();
    engine::WeakRef<DelayEventTutorialElement> self(this);
    ManagerExtension::DelayInvoke(
        this,
        [self] {
            if (DelayEventTutorialElement* step = self.Get()) step->LogAndRecord();
        },
        0, true);
    ManagerExtension::DelayInvoke(
        this,
        [self] {
            DelayEventTutorialElement* step = self.Get();
            if (step == nullptr) return;
            step->Advance();
            step->Announce();
        },
        delay, true);
}

} // namespace game
