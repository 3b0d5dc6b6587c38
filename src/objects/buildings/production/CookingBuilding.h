// A building that cooks energy from ingredients through the cooking panel. Its pots are saved under the
// cooking building "b_22" whatever its own id; it works while some pot can still take ingredients.
#pragma once

#include "objects/buildings/production/ProductionBuilding.h"

namespace game {

struct BuildingState;

class CookingBuilding final : public ProductionBuilding {
public:
    static constexpr const char* POTS_BUILDING_ID = "b_22";
    static constexpr int FULL_POT_ENERGY = 15;
    // The cave's building, whose level follows the cave level.
    static constexpr const char* CAVE_BUILDING_ID = "b_121";

    void Init(engine::Vector2Int cell) override;
    void OpenFunctionPanel() override;
    void LevelUp() override;

    // The first pot that is neither full nor locked; the number of pots when there is none.
    int GetIndexSlider() const;
    // Some pot can still take ingredients.
    bool CanCook() const;
    // The saved state holding the pots: the one of "b_22".
    static BuildingState* PotsState();

protected:
    void Check() override { PlayWorkingOrIdle(CanCook()); }
};

} // namespace game
