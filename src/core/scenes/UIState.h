// A component that scenes may carry: it keeps a reference to a log view and has no behaviour.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

namespace game {

class UIState final : public engine::Component {
public:
    engine::WeakRef<engine::GameObject> logView;
};

} // namespace game
