// Put on a panel that covers the HUD's bottom bar: the bar fades out while the panel is active and back in
// when it goes.
#pragma once

#include "engine/scene/Component.h"

namespace game {

class ReduceUIWhileActive : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace game
