// A one-time fix-up of an island scene: movable objects that stand in zones that must stay empty are
// packed into columns of a region the island keeps free, and saved there.
#pragma once

#include "engine/math/Vector2Int.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "world/grid/GridBound.h"

#include <vector>

namespace game {

class GridObject;
class MoveableObject;

class CleanBuildingZone : public engine::Component {
public:
    // The packing region: columns from x = START_X rightwards, each from y = -COLUMN_HEIGHT up to 0.
    static constexpr int START_X = -86;
    static constexpr int COLUMN_HEIGHT = 33;

    // Scene data: the zones that must hold no movable object.
    std::vector<int> lockZones;
    // The candidates: the island's buildings, then decorations, animals and farms.
    std::vector<engine::WeakRef<GridObject>> gridObjects;

    // The origin cell of each footprint, in order, packed into the columns.
    static std::vector<engine::Vector2Int> PackColumns(const std::vector<engine::Vector2Int>& sizes);

    void Start() override;
    // Moves every movable candidate into the columns and saves; moves nothing when a packed footprint
    // would leave the grid's buildable cells or land on an object that stays.
    void ActivateCleaningZones();

private:
    engine::Routine WaitAndClean();
    bool RegionIsFree(const std::vector<MoveableObject*>& moving,
                      const std::vector<engine::Vector2Int>& targets) const;
};

} // namespace game
