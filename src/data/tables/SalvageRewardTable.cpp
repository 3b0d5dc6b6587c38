// Reading and checking the salvage reward tables.
#include "data/tables/SalvageRewardTable.h"

#include "data/tables/ConfigWrapperItem.h"
#include "data/tables/ConfigWrapperResource.h"
#include "engine/base/Log.h"

#include <algorithm>

namespace game {

// Mirrors what SetFor needs: one rate per set, at least one rate, and a last rate that the highest
// draw stays under. The order matters, because back() may only be called once the empty case has
// returned.
std::string SalvageRewardTable::Problem(const ResourceData& table) {
    if (table.randomRates.size() != table.randomRewards.size())
        return std::to_string(table.randomRates.size()) + " rates for " +
               std::to_string(table.randomRewards.size()) + " reward sets";
    if (table.randomRates.empty()) return "no rates";
    // SetFor takes a rate strictly above the draw, so draw 99 needs a last rate of at least 100.
    if (table.randomRates.back() < DRAW_RANGE)
        return "its last rate is " + std::to_string(table.randomRates.back()) + ", below 100";
    return {};
}

// With the rates 50, 80 and 100, draws 0 to 49 take the first set, 50 to 79 the second and 80 to
// 99 the third: at draw 50 the test 50 > 50 fails and 80 > 50 holds.
std::vector<CountObject> SalvageRewardTable::SetFor(const ResourceData& table, int draw) {
    // Where the two lists differ in length, only the indexes both have are walked, so neither is
    // read past its end.
    const std::size_t sets = std::min(table.randomRates.size(), table.randomRewards.size());
    for (std::size_t i = 0; i < sets; ++i)
        if (table.randomRates[i] > draw) return table.randomRewards[i].array;
    if (table.randomRewards.empty()) {
        engine::Log::Error("SalvageRewardTable: " + table.id + " has no reward sets; the draw " +
                           std::to_string(draw) + " gives nothing");
        return {};
    }
    // Reached, for example, by draw 95 on the rates 50 and 80.
    engine::Log::Error("SalvageRewardTable: no rate of " + table.id + " is above the draw " +
                       std::to_string(draw) + "; its last set is given");
    return table.randomRewards.back().array;
}

// Run this once both the tool and the resource tables are loaded: without resource rows each
// look-up gives null and the tool is passed over silently.
void SalvageRewardTable::CheckTables() {
    for (const ToolData& tool : ConfigWrapperItem::GetAllToolData()) {
        if (tool.rewardId.empty()) continue;
        // A supply tool names the item it yields, not a table.
        const ResourceData* table = ConfigWrapperResource::GetResourceData(tool.rewardId);
        if (table == nullptr) continue;
        if (const std::string problem = Problem(*table); !problem.empty())
            engine::Log::Error("ConfigResources: the reward table " + table->id + " of " + tool.id +
                               " cannot serve every draw: " + problem);
    }
}

} // namespace game
