// An animal of the island, standing on its saved home cell. Feeding, growth and wandering come with the
// animals' own step; an animal is no obstacle for the walkers.
#pragma once

#include "data/records/saved/AnimalState.h"
#include "objects/MapGridObject.h"

namespace game {

class Animal : public MapGridObject {
public:
    int index = 0;

    void Init(const AnimalState& state);
    void Init(engine::Vector2Int cell) override { GridObject::Init(cell); }
    void SubscribeObstacle() override {}
    void UnsubscribeObstacle() override {}
};

} // namespace game
