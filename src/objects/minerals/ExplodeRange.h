// The energy-cost minerals a blast around a cell takes within an energy budget, and the rule of which
// minerals an energy sweep (blasts and the sickle) may take at all.
#pragma once

#include "engine/math/Vector2Int.h"
#include "engine/scene/WeakRef.h"

#include <vector>

namespace game {

class Mineral;

struct ExplodeRange {
    // The minerals taken, in the order they were taken.
    std::vector<engine::WeakRef<Mineral>> minerals;
    // The energy cost of each, as it was when taken.
    std::vector<int> costs;
    // Their summed energy cost.
    int sumEnergy = 0;

    // Whether the player may harvest the mineral for energy now: its design row asks for energy
    // ("ss_000"), its cell's zone is unlocked, the player's level reaches its unlock level and its unlock
    // quest (when it names one) is completed. What the player holds is not asked.
    static bool IsEnergyHarvestable(const Mineral& mineral);
    // The energy cost of an energy-cost mineral (never below 0); 0 for any other.
    static int EnergyCost(const Mineral& mineral);

    // Walks the square of cells within `range` of `center` ring by ring, nearest first (inside a ring the
    // cells go column by column from the lowest x, each from the lowest y), and takes the mineral
    // registered on each cell when it is energy-harvestable and its cost still fits the budget; one that
    // does not fit is passed over and later, cheaper ones are still taken. With `skipCenter` the centre
    // cell is not looked at. Nothing is marked: the caller shows what it takes.
    static ExplodeRange Select(engine::Vector2Int center, int range, int budget, bool skipCenter);
};

} // namespace game
