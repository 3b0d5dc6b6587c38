// The message-finished tutorial step with a delayed advance.
#include "progression/tutorial/DelayEventTutorialElement.h"

namespace game {

// Listens for one message type while enabled and finishes the step on a match that BeginFinish
// accepts.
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
    // Stops listening before the delay starts, so later matches do not reach this step.
    listener_.Unsubscribe();
    CompleteWithDelayedAdvance(delay);
}

} // namespace game
