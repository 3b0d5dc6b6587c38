// The "Reset" scene's component: once it is the only scene loaded, island 1 is loaded from its file and
// the player goes there.
#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"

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
