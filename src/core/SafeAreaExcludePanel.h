// A component that scenes may carry; it has no behaviour.
#pragma once

#include "engine/Component.h"

namespace game {

class SafeAreaExcludePanel final : public engine::Component {};

} // namespace game
