// The time-finished tutorial step.
#include "progression/tutorial/DelayTutorialElement.h"

namespace game {

void DelayTutorialElement::OnEnable() {
    TutorialElement::OnEnable();
    BeginFinish();
    CompleteWithDelayedAdvance(delay);
}

} // namespace game
