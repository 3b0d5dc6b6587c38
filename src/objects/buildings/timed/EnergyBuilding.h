// A building that gives its sheet reward every six hours once it is built, with a ready marker while the
// reward waits and a countdown after each collect.
#pragma once

#include "objects/buildings/timed/PeriodicRewardBuilding.h"

namespace game {

class EnergyBuilding final : public PeriodicRewardBuilding {};

} // namespace game
