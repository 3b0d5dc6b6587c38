// Marks the crop cutter's scene object; it has no members and no behaviour.
#pragma once

#include "engine/scene/Component.h"

namespace game {

class Cropcutter : public engine::Component {};

} // namespace game
