// Keeps the button on the same object from reacting for a short while after each showing.
#pragma once

#include "engine/scene/Component.h"

namespace game {

class ButtonDelayClick : public engine::Component {
public:
    // Seconds of real time.
    float delay = 0.5f;

    void OnEnable() override;
};

} // namespace game
