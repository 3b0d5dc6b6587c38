// The cave: an upgradeable landmark that blocks its whole footprint and plays "Working" once built.
#pragma once

#include "objects/buildings/BuildingObject.h"

namespace game {

class CaveBuilding final : public BuildingObject {
public:
    void Start() override { SubscribeObstacle(); }
    void Init(engine::Vector2Int cell) override;
    // Every cell of the footprint, not only the inner ones.
    void SubscribeObstacle() override { MapGridObject::SubscribeObstacle(); }
    void UnsubscribeObstacle() override { MapGridObject::UnsubscribeObstacle(); }
    void OpenFunctionPanel() override { OpenUpgradeOrRefuse(); }
    void LevelUp() override;

private:
    void PlayWorkingWhenBuilt();
};

} // namespace game
