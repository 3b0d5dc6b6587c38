// The "Reset" scene's component: once it is the only scene loaded, island 1 is loaded from its file and
// the player goes there.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace game {

class ResetScene : public engine::Component {
public:
    // Scene data.
    bool autoLoad = false;

    void OnClick();

    void Start() override;

private:
    engine::Routine AutoLoad();
    bool done_ = false;
};

} // namespace game
