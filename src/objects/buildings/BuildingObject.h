// A building on the island: placed at its saved cell, standing on its footprint. Its upgrades, production
// and taps come with the building base.
#pragma once

#include "objects/MapGridObject.h"

namespace game {

class BuildingObject : public MapGridObject {};

} // namespace game
