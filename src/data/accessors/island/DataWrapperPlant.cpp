// The farm-plot accessor.
#include "data/accessors/island/DataWrapperPlant.h"

#include "core/clock/TimeManager.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/records/saved/MapState.h"
#include "data/records/sheets/LevelData.h"
#include "data/tables/ConfigWrapperLevel.h"
#include "engine/base/Log.h"

namespace game {

// Keeps the farm plots of the current island: making them, moving them, planting and clearing
// them, and telling how many the player's level allows. The plot operations other than CreateFarm
// walk the list from GetFarms, so without an island they find nothing and change nothing.
std::vector<FarmState>& DataWrapperPlant::GetFarms() {
    if (MapState* map = CurrentIsland("DataWrapperPlant", "no plot is listed")) return map->farmStates;
    // Without an island callers read an empty list; what they add to it is dropped at the next call.
    static std::vector<FarmState> none;
    none.clear();
    return none;
}

void DataWrapperPlant::CreateFarm(const Vector2IntSerializable& position) {
    MapState* map = CurrentIsland("DataWrapperPlant", "the plot is not made");
    if (map == nullptr) return;
    FarmState plot;
    plot.position = position;
    // The size is read before the plot is added: the first plot gets 1, the third gets 3.
    plot.index = static_cast<int>(map->farmStates.size()) + 1;
    map->farmStates.push_back(std::move(plot));
}

FarmState* DataWrapperPlant::GetFarmStateByIndex(int index) {
    for (FarmState& plot : GetFarms()) {
        if (plot.index == index) return &plot;
    }
    return nullptr;
}

void DataWrapperPlant::UpdateFarmPosition(int index, const Vector2IntSerializable& position) {
    for (FarmState& plot : GetFarms()) {
        if (plot.index == index) plot.position = position;
    }
}

void DataWrapperPlant::CreatePlant(const std::string& plantId, int farmIndex) {
    const int32_t now = TimeManager::UnixTimeNow();
    for (FarmState& plot : GetFarms()) {
        if (plot.index != farmIndex) continue;
        plot.plantId = plantId;
        plot.timeStampPlant = now;
    }
}

void DataWrapperPlant::HarvestPlant(int farmIndex) {
    for (FarmState& plot : GetFarms()) {
        if (plot.index != farmIndex) continue;
        // Only the plant and its stamp are reset; the plot keeps its index and position.
        plot.plantId.clear();
        plot.timeStampPlant = 0;
    }
}

int DataWrapperPlant::GetFarmLevel() {
    const LevelData* row = ConfigWrapperLevel::GetLevelData(DataWrapperInfo::Level());
    if (row == nullptr) {
        engine::Log::Error("GetFarmLevel: no level row for level " +
                           std::to_string(DataWrapperInfo::Level()));
        return 0;
    }
    return row->maxFarm;
}

// If levels 4 and 5 allow 2 plots and level 6 allows 3, a level 4 player gets 6. Levels without a
// row are skipped. The last level needs no test, as it is the answer anyway when the loop finds
// nothing.
int DataWrapperPlant::GetNextIncreaseFarmLevel() {
    const int maxLevel = ConfigWrapperLevel::GetMaxLevel();
    const int now = GetFarmLevel();
    for (int level = DataWrapperInfo::Level(); level <= maxLevel - 1; ++level) {
        const LevelData* row = ConfigWrapperLevel::GetLevelData(level);
        if (row != nullptr && row->maxFarm > now) return level;
    }
    return maxLevel;
}

} // namespace game
