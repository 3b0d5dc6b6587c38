// A farm plot ("b_01") at its saved cell. Planting, growth and harvest come with the farms' own step.
#pragma once

#include "objects/MapGridObject.h"

namespace game {

class Farm : public MapGridObject {
public:
    int index = 0;
    // Whether a crop grows on the plot; set from the plot's saved state.
    bool HasPlant = false;

    void InitFarm(int plotIndex, engine::Vector2Int cell);
};

} // namespace game
