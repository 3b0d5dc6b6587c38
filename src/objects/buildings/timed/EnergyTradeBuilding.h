// A building that pays its level-1 reward once per level-up: a collect drops it to level 0, and after the
// wait it must be raised again through the upgrade panel before it pays again.
#pragma once

#include "objects/buildings/timed/TimedRewardBuilding.h"

namespace game {

class EnergyTradeBuilding final : public TimedRewardBuilding {
public:
    // Placed like a plain grid object: no skin by level, no animation, no clearing of minerals under it.
    void Init(engine::Vector2Int cell) override;
    void OpenFunctionPanel() override;
    // Its own effect instead of the base presentation: the squash and the upgrade effect, no skin change
    // and no cloud clearing; the wait is over.
    void LevelUp() override;
    bool CanCollect() const override { return Level() > 0 && !IsCountingDown(); }

protected:
    void BeforeRewardRead() override;
    void CountCollect() override { CountCollectAsUpgrade(); }
    // The level-1 row, whatever the level.
    const BuildingData* RewardRow() const override;
};

} // namespace game
