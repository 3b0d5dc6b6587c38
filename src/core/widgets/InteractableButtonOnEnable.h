// Makes the button on the same object interactable each time it is shown.
#pragma once

#include "engine/scene/Component.h"

namespace game {

class InteractableButtonOnEnable : public engine::Component {
public:
    void OnEnable() override;
};

} // namespace game
