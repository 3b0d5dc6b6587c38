// The harvest bubble over a tapped mineral, which confirms its harvest. The tap router gives the bubble
// priority over every map object under the finger, so it is found by this type. Its content (the cost,
// the confirm button) belongs to the bubble's own behaviour and is not built yet.
#pragma once

#include "engine/scene/Component.h"

namespace game {

class HarvestMineralUI : public engine::Component {};

} // namespace game
