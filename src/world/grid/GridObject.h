// The base of every object placed on the map grid: buildings, animals, farms, decorations,
// placed bombs, minerals and loot.
#pragma once

#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "world/grid/GridBound.h"

namespace game {

class GridObject : public engine::Component {
public:
    // The footprint: its size comes from the object's template, its position is the origin cell.
    GridBound area;
    // The cell given to the last Init.
    engine::Vector2Int OriginPos;

    // Virtual operations, in this order.
    // Places the object: OriginPos and area.position = cell, the scene object moves to the cell's world
    // position, takes the cells of its area on the build grid, then SubscribeObstacle().
    virtual void Init(engine::Vector2Int cell);
    // Each kind registers its own obstacle cells with the walkable grid, and releases them.
    virtual void SubscribeObstacle() = 0;
    virtual void UnsubscribeObstacle() = 0;

    // The build-grid calls with this object's area and scene object.
    void SubscribeOccupiedTiles();
    void UnsubscribeOccupiedTiles();

    engine::Vector2Int CurrentCellPos() const { return area.position; }
    // The world position of the area's position.
    engine::Vector3 WorldPos() const;

    // A destroyed object counts as absent: it leaves the occupancy sets and the walkable grid's obstacle
    // sets of its area, so no cell stays taken by an object that is gone. Kinds that override this call it.
    void OnDestroy() override;
};

} // namespace game
