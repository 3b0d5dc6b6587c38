// Shows the build version, and a second later the player segment after it ("0.1.0t3").
#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"

namespace game {

class VersionText : public engine::Component {
public:
    void Start() override;

private:
    engine::Routine Show();
};

} // namespace game
