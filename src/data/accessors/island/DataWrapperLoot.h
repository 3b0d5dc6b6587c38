// Ground loot of the island being played, one pile per cell.
#pragma once

#include "data/accessors/BaseDataWrapper.h"
#include "engine/math/Vector2Int.h"

#include <string>
#include <vector>

namespace game {

struct CountObject;
struct LootState;

// Static operations only; never registered.
class DataWrapperLoot : public BaseDataWrapper {
public:
    std::string Name() const override { return "DataWrapperLoot"; }

    // Callers choose a free cell; on a cell that already has a pile the index keeps the first one.
    static void AddLoot(const std::string& id, const std::vector<CountObject>& items,
                        engine::Vector2Int position);
    // Every pile on the cell leaves the island and the index.
    static void RemoveLoot(engine::Vector2Int position);
    // Valid until the island's loot list changes.
    static LootState* GetLootAtPos(engine::Vector2Int position);
};

} // namespace game
