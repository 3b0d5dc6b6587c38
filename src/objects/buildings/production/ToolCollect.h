// Collecting one finished item of a crafting queue, shared by the crafting panel's slots and the bubbles over
// the building: the room test, the grant, and what the player is told when there is no room.
#pragma once

#include <string>

namespace game {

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
};

} // namespace game
