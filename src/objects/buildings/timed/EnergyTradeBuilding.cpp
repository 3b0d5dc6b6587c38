// The energy-trade building: restore without the base steps, tap, collect at level 1 and its own level-up.
#include "objects/buildings/timed/EnergyTradeBuilding.h"

#include "data/records/saved/BuildingState.h"
#include "data/tables/ConfigWrapperBuilding.h"
#include "engine/io/PlayerPrefs.h"

namespace game {

void EnergyTradeBuilding::Init(engine::Vector2Int cell) {
    GridObject::Init(cell);
    HideCountDownPanel();
    if (IsCountingDown() || Level() <= 0) {
        // Not counting down, the task ends at its first step.
        CountDownCollectEnergy();
        SetMarker(false);
    } else {
        SetMarker(true);
    }
}

void EnergyTradeBuilding::OpenFunctionPanel() {
    if (IsCountingDown()) {
        ShowCountDownPanel();
        return;
    }
    if (Level() > 0) {
        OnClickHarvest();
        return;
    }
    OpenUpgradeOrRefuse();
}

const BuildingData* EnergyTradeBuilding::RewardRow() const {
    return ConfigWrapperBuilding::GetBuildingData(id, 1);
}

void EnergyTradeBuilding::BeforeRewardRead() {
    if (BuildingState* state = State()) state->level = 0;
}

void EnergyTradeBuilding::LevelUp() {
    PlaySquash();
    if (engine::ParticleSystem* fx = fxUpgrade.Get()) fx->Play();
    if (BuildingState* state = State()) state->timeStampCollect = 0;
    engine::PlayerPrefs::SetInt(TimeStampCollectKey(id), 0);
    Init(area.position);
}

} // namespace game
