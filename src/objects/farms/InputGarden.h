// Marks the garden's input object in the scene; it has no members and no behaviour.
#pragma once

#include "engine/scene/Component.h"

namespace game {

class InputGarden : public engine::Component {};

} // namespace game
