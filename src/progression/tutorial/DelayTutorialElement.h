// A tutorial step finished by time: logged (and at the last step recorded) on the frame after it begins,
// it advances `delay` seconds after it began, then announces.
#pragma once

#include "progression/tutorial/TutorialElement.h"

namespace game {

class DelayTutorialElement : public TutorialElement {
public:
    // Scene data.
    float delay = 0; // real seconds

    void OnEnable() override;
};

} // namespace game
