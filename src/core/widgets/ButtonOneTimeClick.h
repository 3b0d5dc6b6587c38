// Lets the button on the same object react to one click per showing, without the greyed look of a disabled
// button.
#pragma once

#include "engine/scene/Component.h"

namespace game {

class ButtonOneTimeClick : public engine::Component {
public:
    void Awake() override;
    void OnEnable() override;
};

} // namespace game
