// Choosing the minerals of a blast.
#include "objects/minerals/ExplodeRange.h"

#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/sheets/ResourceData.h"
#include "objects/minerals/Mineral.h"
#include "world/map/MapManager.h"
#include "world/pathfinding/IsometricPathFinding.h"

#include <algorithm>

namespace game {

// Decides which minerals an energy blast takes. The selection lists the cells of a square, has
// them sorted by distance from the centre, and passes the mineral on each through the harvest rule
// and then the remaining budget. It changes no mineral and spends nothing; the result carries weak
// references with the costs beside them at the same index.
bool ExplodeRange::IsEnergyHarvestable(const Mineral& mineral) {
    const ResourceData* row = mineral.Data();
    if (row == nullptr || row->cost.id != "ss_000") return false;
    const MapManager* map = MapManager::Instance();
    if (map == nullptr || !map->IsZoneUnlock(mineral.CurrentCellPos())) return false;
    if (DataWrapperInfo::Level() < row->unlockLevel) return false;
    return DataWrapperQuest::IsQuestCompleted(row->unlockQuest);
}

// A negative cost in the design row counts as 0, so it cannot lower the running sum and make space
// for more minerals.
int ExplodeRange::EnergyCost(const Mineral& mineral) {
    const ResourceData* row = mineral.Data();
    if (row == nullptr || row->cost.id != "ss_000") return 0;
    return std::max(row->cost.count, 0);
}

ExplodeRange ExplodeRange::Select(engine::Vector2Int center, int range, int budget, bool skipCenter) {
    ExplodeRange taken;
    const MapManager* map = MapManager::Instance();
    if (map == nullptr || range < 0) return taken;
    std::vector<engine::Vector2Int> cells;
    // The side of the square is 2 * range + 1 cells: range 2 gives 25 cells, range 0 the centre
    // alone.
    cells.reserve(static_cast<std::size_t>((2 * range + 1) * (2 * range + 1)));
    for (int i = -range; i <= range; ++i)
        for (int j = -range; j <= range; ++j)
            cells.push_back({center.x + i, center.y + j});
    for (const engine::Vector2Int cell : IsometricPathFinding::SortBoundByCenterDistance(cells, center)) {
        if (skipCenter && cell == center) continue;
        Mineral* mineral = map->GetMineral(cell);
        if (mineral == nullptr || !IsEnergyHarvestable(*mineral)) continue;
        // A mineral registered under several cells is taken once.
        const bool listed = std::any_of(taken.minerals.begin(), taken.minerals.end(),
                                        [&](const auto& entry) { return entry.Get() == mineral; });
        if (listed) continue;
        const int cost = EnergyCost(*mineral);
        // With a budget of 10 and costs met in the order 6, 5, 4, the 6 is taken, the 5 is skipped
        // because it would make 11, and the 4 fills the budget exactly. Minerals of cost 0 still
        // fit a spent budget.
        if (taken.sumEnergy + cost > budget) continue;
        taken.minerals.emplace_back(mineral);
        taken.costs.push_back(cost);
        taken.sumEnergy += cost;
    }
    return taken;
}

} // namespace game
