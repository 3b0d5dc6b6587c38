// The message-revealed, tap-finished tutorial step.
#include "progression/tutorial/EventTutorialElement.h"

#include "engine/scene/GameObject.h"

namespace game {

// Ties bus listening to the enabled state: the base clears the finish guard first, then each
// matching message restarts the delayed reveal, and a tap must pass that guard before the
// completion is scheduled.
void EventTutorialElement::OnEnable() {
    TutorialElement::OnEnable();
    listener_.Subscribe(this, listenerType);
}

void EventTutorialElement::OnDisable() {
    listener_.Unsubscribe();
}

void EventTutorialElement::Handle(const Message& message) {
    if (message.type != listenerType || !MatchesEventParameter(message, eventParameter)) return;
    RevealAfter(content.Get(), delay);
}

void EventTutorialElement::OnClickChangeState() {
    if (!isActiveAndEnabled() || !BeginFinish()) return;
    CompleteNextFrame();
}

} // namespace game
