// The gift building: restore, tap, collect at level 3 (dropping to 2) and its level-up.
#include "objects/buildings/timed/GiftBuilding.h"

#include "data/records/saved/BuildingState.h"
#include "data/tables/ConfigWrapperBuilding.h"
#include "engine/io/PlayerPrefs.h"

namespace game {

void GiftBuilding::Init(engine::Vector2Int cell) {
    BuildingObject::Init(cell);
    HideCountDownPanel();
    // Any level but 3 takes this branch even with no wait left; the countdown then skips its loop
    // and ends at once.
    if (IsCountingDown() || Level() != GIFT_LEVEL) {
        CountDownCollectEnergy();
        SetMarker(false);
    } else {
        SetMarker(true);
    }
}

void GiftBuilding::OpenFunctionPanel() {
    if (IsCountingDown()) {
        ShowCountDownPanel();
        return;
    }
    if (Level() == GIFT_LEVEL) {
        OnClickHarvest();
        return;
    }
    OpenUpgradeOrRefuse();
}

// Fixed to the level 3 row, so the reward does not depend on the level the building has dropped
// to.
const BuildingData* GiftBuilding::RewardRow() const {
    return ConfigWrapperBuilding::GetBuildingData(id, GIFT_LEVEL);
}

// Going from 3 to 2 makes CanCollect fail even after the wait, until the building is raised again.
void GiftBuilding::AfterRewardRead() {
    if (BuildingState* state = State()) state->level = GIFT_LEVEL - 1;
}

void GiftBuilding::LevelUp() {
    BuildingObject::LevelUp();
    // Both copies of the stamp are cleared before Init, which chooses between countdown and marker
    // by the time left.
    if (BuildingState* state = State()) state->timeStampCollect = 0;
    engine::PlayerPrefs::SetInt(TimeStampCollectKey(id), 0);
    Init(area.position);
}

} // namespace game
