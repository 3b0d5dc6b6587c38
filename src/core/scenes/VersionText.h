// Shows the build version, and a second later the player segment after it ("0.1.0t3").
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace game {

class VersionText : public engine::Component {
public:
    void Start() override;

private:
    engine::Routine Show();
};

} // namespace game
