// A component that scenes may carry; it has no behaviour.
#pragma once

#include "engine/scene/Component.h"

namespace game {

class BackgroundHolder final : public engine::Component {};

} // namespace game
