// The time-finished tutorial step.
#include "progression/tutorial/DelayTutorialElement.h"

#include "core/container/ManagerExtension.h"

namespace game {

void DelayTutorialElement::OnEnable() {
    TutorialElement::OnEnable();
    BeginFinish();
    engine::WeakRef<DelayTutorialElement> self(this);
    ManagerExtension::DelayInvoke(
        this,
        [self] {
            if (DelayTutorialElement* step = self.Get()) step->LogAndRecord();
        },
        0, true);
    ManagerExtension::DelayInvoke(
        this,
        [self] {
            DelayTutorialElement* step = self.Get();
            if (step == nullptr) return;
            step->Advance();
            step->Announce();
        },
        delay, true);
}

} // namespace game
