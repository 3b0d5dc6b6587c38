// The pirate wheel's building: an upgradeable landmark that plays "Working" once built and opens the
// pirate wheel at its highest level.
#pragma once

#include "objects/buildings/BuildingObject.h"

namespace game {

class WheelBuilding final : public BuildingObject {
public:
    void Init(engine::Vector2Int cell) override;
    void OpenFunctionPanel() override;
    void LevelUp() override;

private:
    void PlayWorkingWhenBuilt();
};

} // namespace game
