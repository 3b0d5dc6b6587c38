// A tutorial step finished by a tap on its button: its content shows `delay` seconds after the step
// begins, and the tap completes the step on the next frame (log, record, announce, then advance).
#pragma once

#include "engine/scene/WeakRef.h"
#include "progression/tutorial/TutorialElement.h"

namespace game {

class ClickTutorialElement : public TutorialElement {
public:
    // Scene data, in order.
    float delay = 0;                             // real seconds before the content shows
    engine::WeakRef<engine::GameObject> content; // optional

    // Bound to the step's button.
    void OnClickChangeState();

    void OnEnable() override;
};

} // namespace game
