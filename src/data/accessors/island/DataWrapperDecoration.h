// Decorations placed on the island being played, found by their cell.
#pragma once

#include "data/accessors/BaseDataWrapper.h"
#include "engine/math/Vector2Int.h"

#include <string>
#include <vector>

namespace game {

struct DecorationState;

class DataWrapperDecoration : public DataWrapperInstance<DataWrapperDecoration> {
public:
    std::string Name() const override { return "DataWrapperDecoration"; }

    // A copy of the island's decorations of the id, in stored order.
    static std::vector<DecorationState> GetAllDecorationStateOnMap(const std::string& id);
    // Valid until the island's decoration list changes.
    static DecorationState* GetDecorationStateOnMap(engine::Vector2Int position);
    // False, and nothing placed, when a decoration already stands on the cell.
    static bool CreateDecoration(const std::string& id, engine::Vector2Int position, bool isFlip);
    static void MoveDecoration(engine::Vector2Int oldPos, engine::Vector2Int newPos);
    // The decoration goes back to the storage (one more of its id, no message); every decoration on the cell
    // leaves the island. Nothing on an empty cell.
    static void PutDecorationAway(engine::Vector2Int position);
    // One more reward collected, stamped now.
    static void HarvestDecoration(engine::Vector2Int position);
};

} // namespace game
