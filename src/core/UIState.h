// A component that scenes may carry: it keeps a reference to a log view and has no behaviour.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/WeakRef.h"

namespace game {

class UIState final : public engine::Component {
public:
    engine::WeakRef<engine::GameObject> logView;
};

} // namespace game
