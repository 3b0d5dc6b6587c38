// The splash screen's gate: the first island loads once every listed gate is valid and the bundle
// check has completed.
#pragma once

#include "core/frame/IPLayerValidionChecker.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"

#include <vector>

namespace game {

class SplashUIController : public engine::Component {
public:
    // Scene data: the objects that carry a gate, in the order they are listed.
    std::vector<engine::WeakRef<engine::GameObject>> playerValidationChecker;

    // The gates still being asked (tools and tests look).
    std::size_t pendingGates() const { return gates_.size(); }

    void Start() override;

private:
    struct Gate {
        engine::WeakRef<engine::Component> owner;
        IPLayerValidionChecker* checker;
    };
    engine::Routine GateRoutine();
    std::vector<Gate> gates_;
};

} // namespace game
