// Harvested resource cells of the island being played.
#pragma once

#include "data/accessors/BaseDataWrapper.h"
#include "engine/math/Vector2Int.h"

#include <string>

namespace game {

struct ResourceState;

// Static operations only; never registered.
class DataWrapperResource : public BaseDataWrapper {
public:
    std::string Name() const override { return "DataWrapperResource"; }

    // The cell's state, created (never harvested) when missing; none without a current island. Valid until
    // the island's resource list grows.
    static ResourceState* GetResourceState(engine::Vector2Int position);
    static void SetResourceHarvestTimestamp(engine::Vector2Int position);
};

} // namespace game
