// The storage building: its upgrade, or the inventory when its upgrade panel is up; the storage cap
// follows its level.
#pragma once

#include "objects/buildings/BuildingObject.h"

namespace game {

class StorageBuilding final : public BuildingObject {
public:
    void OpenFunctionPanel() override;
    void LevelUp() override;
};

} // namespace game
