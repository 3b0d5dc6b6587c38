// A mineral: a harvestable resource standing on its cell, registered with the island's map manager while
// it stands. The harvest itself comes with the harvesting step.
#pragma once

#include "objects/MapGridObject.h"

namespace game {

class Mineral : public MapGridObject {
public:
    bool isHarvesting = false;

    void Init(engine::Vector2Int cell) override;
    // Every time it becomes active: it stands at the cell of its position and is registered there.
    void OnEnable() override;
    // Takes the mineral off the map: out of the registry, the walkable grid and the build grid, hidden. Its
    // saved state is not touched.
    void DeactivateMineral();
    // The build-grid cell of its position.
    engine::Vector2Int Cell() const;
};

} // namespace game
