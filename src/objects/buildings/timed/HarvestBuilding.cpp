// The harvest building's waiting and ready skins.
#include "objects/buildings/timed/HarvestBuilding.h"

namespace game {

void HarvestBuilding::OnRestored(bool countingDown) {
    SetActiveSkinBuilding(countingDown ? SKIN_WAITING : SKIN_READY);
}

void HarvestBuilding::OnCountDownEnded() {
    // The skin changes first, so that the idle animation started by the base call plays on the
    // ready skin.
    SetActiveSkinBuilding(SKIN_READY);
    PeriodicRewardBuilding::OnCountDownEnded();
}

// Runs before the collect starts its countdown, so the working animation lands on the waiting
// skin.
void HarvestBuilding::BeforeRewardRead() {
    SetActiveSkinBuilding(SKIN_WAITING);
}

void HarvestBuilding::OnWaitEnded() {
    PeriodicRewardBuilding::OnWaitEnded();
    SetActiveSkinBuilding(SKIN_READY);
}

} // namespace game
