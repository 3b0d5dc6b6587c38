// A building that pays its level-3 reward: a collect drops it to level 2, and after the wait it must be
// raised to 3 again before it pays again.
#pragma once

#include "objects/buildings/timed/TimedRewardBuilding.h"

namespace game {

class GiftBuilding final : public TimedRewardBuilding {
public:
    static constexpr int GIFT_LEVEL = 3;

    void Init(engine::Vector2Int cell) override;
    void OpenFunctionPanel() override;
    // The base presentation, then the wait is over and the building restores itself.
    void LevelUp() override;
    bool CanCollect() const override { return Level() == GIFT_LEVEL && !IsCountingDown(); }

protected:
    void AfterRewardRead() override;
    void CountCollect() override { CountCollectAsUpgrade(); }
    const BuildingData* RewardRow() const override;
};

} // namespace game
