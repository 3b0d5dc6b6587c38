// The energy and harvest buildings' restore, tap, level-up and the ends of their wait.
#include "objects/buildings/timed/PeriodicRewardBuilding.h"

namespace game {

void PeriodicRewardBuilding::Init(engine::Vector2Int cell) {
    BuildingObject::Init(cell);
    HideCountDownPanel();
    SetMarker(false);
    // Without a positive reward or before it is built: neither marker nor countdown, whatever the stamp.
    if (!Pays()) return;
    const bool countingDown = IsCountingDown();
    OnRestored(countingDown);
    if (countingDown)
        CountDownCollectEnergy();
    else
        SetMarker(true);
}

void PeriodicRewardBuilding::OpenFunctionPanel() {
    ShowInterstitial();
    if (!Pays()) {
        OpenUpgradeOrRefuse();
        return;
    }
    if (IsCountingDown()) {
        ShowCountDownPanel();
        return;
    }
    OnClickHarvest();
}

void PeriodicRewardBuilding::LevelUp() {
    BuildingObject::LevelUp();
    Init(area.position);
}

void PeriodicRewardBuilding::OnCountDownStarted() {
    PlayOnSkin(WORKING);
}

void PeriodicRewardBuilding::OnCountDownEnded() {
    PlayOnSkin(IDLE);
    SetMarker(true);
    HideCountDownPanel();
}

void PeriodicRewardBuilding::OnWaitEnded() {
    SetMarker(true);
}

} // namespace game
