// The crafting queues of the island being played: start stamps from which each item's craft runs for its
// craft time, each item starting when the ones before it in its building are done.
#pragma once

#include "data/accessors/BaseDataWrapper.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct ToolState;

// Static operations only; never registered. Entries are the island's own records: the lists hold pointers
// into the island's list, valid until that list changes, and the operations that take an entry act on that
// very record (an entry that is no longer on the island is ignored, logged).
class DataWrapperTool : public BaseDataWrapper {
public:
    // A building's queue: one crafting, the others waiting or done.
    static constexpr std::size_t QUEUE_SIZE = 3;

    std::string Name() const override { return "DataWrapperTool"; }

    // The building's entries in list order; entries beyond the first three are deleted (no refund).
    static std::vector<ToolState*> GetCraftingToolsByBuildingId(const std::string& buildingId);
    // Every entry whose end is not before now, by end ascending.
    static std::vector<ToolState*> GetAllCraftingTools();
    static std::vector<ToolState*> GetAllToolStatesById(const std::string& id);
    // The current island's first entry equal to `entry` (same item and stamp), wherever the list now keeps
    // it; none when it is gone.
    static ToolState* FindEntry(const ToolState& entry);

    // Pays the materials and queues one item behind the building's queue; none (nothing paid) for a tool
    // without a row or without a current island.
    static ToolState* CraftTool(const std::string& id);
    // The same, paying only what is held of each material (a first salvage starts without complete
    // materials): no count goes below 0 and the storage total drops by what was taken.
    static ToolState* CraftToolWithWhatIsHeld(const std::string& id);
    // Grants the item and removes the entry.
    static void HarvestTool(ToolState* toolState);
    // Removes the entry; the caller grants the salvage rewards.
    static void HarvestSalvageTool(ToolState* toolState);
    // Finishes the entry now; the entries after it start earlier by the time it had left.
    static void ForceCompleteTool(ToolState* toolState);
    // Restarts the entry so that it finishes `seconds` from now, whatever it had left; the entries around
    // it keep their times.
    static void FinishIn(ToolState* toolState, int64_t seconds);
    // Removes the entry with a refund; it and the entries after it start earlier by its whole craft time.
    // Marks the state for saving, so a cancelled craft cannot come back after a restart.
    static void CancelCraftTool(ToolState* toolState);
    // Moves the building's finished entries behind the others.
    static void SortCraftToolByBuildingId(const std::string& buildingId);

    // Seconds: the tool's craft time, 0 for a tool without a row.
    static int64_t CraftSeconds(const std::string& toolId);
    static int64_t EndOf(const ToolState& entry);
    // clamp(end - now, 0, craft time).
    static int64_t RemainingOf(const ToolState& entry);

private:
    enum class Payment { Whole, WhatIsHeld };
    static ToolState* Craft(const std::string& id, Payment payment);
    // The entry's position in the island's list; none when it is not there.
    static std::vector<ToolState>::iterator Locate(std::vector<ToolState>& list, const ToolState* entry);
    // The building's queue after deleting its entries beyond the third. `tracked` (when given) follows its
    // entry to the entry's new place, and becomes none when the entry was one of those deleted.
    static std::vector<ToolState*> Queue(std::vector<ToolState>& list, const std::string& buildingId,
                                         ToolState** tracked);
    // The queue of the entry's building, with `entry` moved along; false (logged) when the entry is not, or
    // no longer, on the island.
    static bool QueueAround(ToolState*& entry, std::vector<ToolState*>& queue, const char* operation);
};

} // namespace game
