// A building whose only function is its upgrade; the main houses "b_02" and "b_15" raise the energy cap
// with their level.
#pragma once

#include "objects/buildings/BuildingObject.h"

namespace game {

class NonFunctionalBuilding final : public BuildingObject {
public:
    void OpenFunctionPanel() override;
    void LevelUp() override;

    // Whether the building's level counts toward the energy cap.
    static bool RaisesEnergyCap(const std::string& buildingId) {
        return buildingId == "b_02" || buildingId == "b_15";
    }
};

} // namespace game
