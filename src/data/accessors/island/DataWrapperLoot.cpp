// The loot accessor.
#include "data/accessors/island/DataWrapperLoot.h"

#include "data/accessors/player/DataWrapperInfo.h"
#include "data/records/saved/MapState.h"

namespace game {

void DataWrapperLoot::AddLoot(const std::string& id, const std::vector<CountObject>& items,
                              engine::Vector2Int position) {
    MapState* map = CurrentIsland("DataWrapperLoot", "loot " + id + " is lost");
    if (map != nullptr) map->AddLoot(LootState(id, items, position));
}

void DataWrapperLoot::RemoveLoot(engine::Vector2Int position) {
    MapState* map = CurrentIsland("DataWrapperLoot", "no loot is removed");
    if (map == nullptr) return;
    // Each removal re-indexes the cell's next pile, if any: the loop ends when none is left (at most one
    // pass per pile).
    for (std::size_t n = map->loots.size() + 1; n > 0 && map->RemoveLoot(position); --n) {
    }
}

LootState* DataWrapperLoot::GetLootAtPos(engine::Vector2Int position) {
    MapState* map = CurrentIsland("DataWrapperLoot", "no loot is found");
    return map != nullptr ? map->FindLoot(position) : nullptr;
}

} // namespace game
