// What the energy and harvest buildings share: once built, and while their design row gives a positive
// reward, they collect whenever the wait is over; otherwise a tap goes to the upgrade path. Both run the
// interstitial step on every tap.
#pragma once

#include "objects/buildings/timed/TimedRewardBuilding.h"

namespace game {

class PeriodicRewardBuilding : public TimedRewardBuilding {
public:
    void Init(engine::Vector2Int cell) override;
    void OpenFunctionPanel() override;
    void LevelUp() override;
    bool CanCollect() const override { return Pays() && !IsCountingDown(); }

protected:
    // Built, and its current row gives a positive reward.
    bool Pays() const { return Level() > 0 && CurrentRewardCount() > 0; }
    // What a restore shows beyond the marker: ready or waiting.
    virtual void OnRestored(bool countingDown) { (void)countingDown; }
    void OnCountDownStarted() override;
    void OnCountDownEnded() override;
    void OnWaitEnded() override;
};

} // namespace game
