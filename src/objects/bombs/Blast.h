// A bomb's blast, the same for the bombs the player places and the bombs standing on the map: the marked
// minerals harvested as an explosion, the unused part of the energy budget given back, the clouds opened.
#pragma once

#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/scene/WeakRef.h"

#include <vector>

namespace game {

class Mineral;

class Blast {
public:
    // The clouds a blast opens reach this far beyond its range.
    static constexpr int CLOUD_RANGE_EXTRA = 4;

    // Harvests, as an explosion, each marked mineral still on the map and lets it out of the range; one the
    // blast did not harvest (gone meanwhile, or refused) gives its share of `sumEnergy` back. The part of
    // `budget` the harvested minerals did not use is then given to the player as energy, flying from
    // `origin` (a world position). The marks are cleared; `sumEnergy` is left at what the harvest cost.
    static void Explode(std::vector<engine::WeakRef<Mineral>>& minerals, std::vector<int>& costs,
                        int& sumEnergy, int budget, engine::Vector3 origin);
    // Opens the clouds the blast reaches: `range` plus CLOUD_RANGE_EXTRA around `center`.
    static void OpenClouds(engine::Vector2Int center, int range);
};

} // namespace game
