// The tap-finished tutorial step.
#include "progression/tutorial/ClickTutorialElement.h"

#include "engine/scene/GameObject.h"

namespace game {

// Reveals the step's content after a delay and lets a tap finish it while it is enabled and
// BeginFinish allows.
void ClickTutorialElement::OnEnable() {
    TutorialElement::OnEnable();
    RevealAfter(content.Get(), delay);
}

void ClickTutorialElement::OnClickChangeState() {
    if (!isActiveAndEnabled() || !BeginFinish()) return;
    CompleteNextFrame();
}

} // namespace game
