// Ground loot: items lying on a cell until they are picked up. Picking up comes with the loot's own step.
#pragma once

#include "data/records/saved/CountObject.h"
#include "objects/MapGridObject.h"

#include <vector>

namespace game {

class Loot : public MapGridObject {
public:
    std::vector<CountObject> items;

    void Init(engine::Vector2Int cell, const std::vector<CountObject>& lying);
    void Init(engine::Vector2Int cell) override { GridObject::Init(cell); }
    // Loot is stepped over.
    void SubscribeObstacle() override {}
    void UnsubscribeObstacle() override {}
};

} // namespace game
