// Collecting one finished item of a crafting queue, shared by the crafting panel's slots and the bubbles over
// the building: the room test, the grant, and what the player is told when there is no room.
#pragma once

#include "data/records/saved/CountObject.h"

#include <string>
#include <vector>

namespace game {

struct ResourceData;
struct ToolState;

class ToolCollect {
public:
    // The dining table, where the camera goes when a food has no room.
    static constexpr const char* DINING_TABLE_ID = "b_10";
    static constexpr const char* MAX_STORAGE_KEY = "Max storage";
    static constexpr const char* TABLE_FULL_KEY = "Dining table is full";

    // Whether one more unit fits: a food on the dining table, anything else in the storage.
    static bool HasRoom(const std::string& toolId);
    // The toast for a refused collection; for a food the camera also goes to the dining table.
    static void ShowNoRoom(const std::string& toolId);
    // Grants the item and its experience and removes the entry; false (nothing granted) when the entry is
    // not on the island being played.
    static bool Collect(ToolState* entry);

    // Salvage entries yield a set drawn from the reward table of their tool's row.
    // Whether one more unit fits in the storage (a drawn set counts as one, whatever it holds).
    static bool HasStorageRoom();
    // The reward table of the tool's row; none (logged) when the row or its table is missing.
    static const ResourceData* SalvageTable(const std::string& toolId);
    // A uniform draw 0 .. 99 from the engine's generator, and the set of the first rate above it.
    static std::vector<CountObject> CalculateReward(const ResourceData& table);
    // Removes the entry, granting only its experience; false (nothing done) when the entry is not on the
    // island being played.
    static bool CollectSalvage(ToolState* entry);
};

} // namespace game
