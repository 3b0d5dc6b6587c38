// An empty component whose only use is to run routines.
#pragma once

#include "engine/Component.h"

namespace game {

class CoroutineHost final : public engine::Component {};

} // namespace game
