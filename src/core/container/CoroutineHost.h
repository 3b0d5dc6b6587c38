// An empty component whose only use is to run routines.
#pragma once

#include "engine/scene/Component.h"

namespace game {

class CoroutineHost final : public engine::Component {};

} // namespace game
