// A building that gives its sheet reward every ten minutes, with one skin while it waits (index 1) and
// another when the reward is ready (index 2).
#pragma once

#include "objects/buildings/timed/PeriodicRewardBuilding.h"

namespace game {

class HarvestBuilding final : public PeriodicRewardBuilding {
public:
    static constexpr int SKIN_WAITING = 1;
    static constexpr int SKIN_READY = 2;

    int32_t Duration() const override { return Constants::Value::HARVEST_BUILDING_COOLDOWN; }

    // Hides every skin of the building and shows the one at `index` (clamped to the list), on which the
    // animations then play.
    void SetActiveSkinBuilding(int index) { ActivateSkin(index); }

protected:
    void OnRestored(bool countingDown) override;
    void OnCountDownEnded() override;
    void BeforeRewardRead() override;
    void OnWaitEnded() override;
};

} // namespace game
