// The tap-finished tutorial step.
#include "progression/tutorial/ClickTutorialElement.h"

#include "core/container/ManagerExtension.h"
#include "engine/scene/GameObject.h"

namespace game {

void ClickTutorialElement::OnEnable() {
    TutorialElement::OnEnable();
    engine::GameObject* shown = content.Get();
    if (shown == nullptr) return;
    shown->SetActive(false);
    // On the step itself: a step left early never shows its content afterwards.
    engine::WeakRef<engine::GameObject> later(shown);
    ManagerExtension::DelayInvoke(
        this,
        [later] {
            if (engine::GameObject* object = later.Get()) object->SetActive(true);
        },
        delay, true);
}

void ClickTutorialElement::OnClickChangeState() {
    if (!isActiveAndEnabled() || !BeginFinish()) return;
    engine::WeakRef<ClickTutorialElement> self(this);
    ManagerExtension::DelayInvoke(
        this,
        [self] {
            ClickTutorialElement* step = self.Get();
            if (step == nullptr) return;
            step->LogAndRecord();
            step->Announce();
            step->Advance();
        },
        0, true);
}

} // namespace game
