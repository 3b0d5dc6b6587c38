// What the map objects of the island share: a footprint on the build grid that is also their obstacle on
// the walkable grid, and a tap-routing face whose render position is their own.
#pragma once

#include "world/grid/GridObject.h"
#include "world/grid/ITouchableGridObject.h"

#include <string>

namespace game {

class MapGridObject : public GridObject, public ITouchableGridObject {
public:
    // The design id ("b_02", "r_101", "a_01", "d_03").
    std::string id;

    // Every cell of the area is an obstacle for the walkers.
    void SubscribeObstacle() override;
    void UnsubscribeObstacle() override;

    // A tap does nothing until the kind's own behaviour is built.
    void OnClick() override {}
    engine::GameObject* GetSceneObject() override { return gameObject(); }
    engine::Vector3 GetRenderPosition() override;

protected:
    // A placed object wins over the minerals standing on its cells: they leave the map on the next frame,
    // once every object of the same load has taken its cells.
    void DeactivateMineralsUnderNextFrame();
};

} // namespace game
