// The message-revealed, tap-finished tutorial step.
#include "progression/tutorial/EventTutorialElement.h"

#include "core/container/ManagerExtension.h"
#include "engine/scene/GameObject.h"

namespace game {

void EventTutorialElement::OnEnable() {
    TutorialElement::OnEnable();
    listener_.Subscribe(this, listenerType);
}

void EventTutorialElement::OnDisable() {
    listener_.Unsubscribe();
}

void EventTutorialElement::Handle(const Message& message) {
    if (message.type != listenerType || !MatchesEventParameter(message, eventParameter)) return;
    engine::GameObject* shown = content.Get();
    if (shown == nullptr) return;
    shown->SetActive(false);
    engine::WeakRef<engine::GameObject> later(shown);
    ManagerExtension::DelayInvoke(
        this,
        [later] {
            if (engine::GameObject* object = later.Get()) object->SetActive(true);
        },
        delay, true);
}

void EventTutorialElement::OnClickChangeState() {
    if (!isActiveAndEnabled() || !BeginFinish()) return;
    engine::WeakRef<EventTutorialElement> self(this);
    ManagerExtension::DelayInvoke(
        this,
        [self] {
            EventTutorialElement* step = self.Get();
            if (step == nullptr) return;
            step->LogAndRecord();
            step->Announce();
            step->Advance();
        },
        0, true);
}

} // namespace game
