// The crafting-queue accessor.
#include "data/accessors/island/DataWrapperTool.h"

#include "core/clock/TimeManager.h"
#include "core/container/Message.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/saved/MapState.h"
#include "data/records/sheets/ToolData.h"
#include "data/tables/ConfigWrapperItem.h"
#include "engine/base/Log.h"

#include <algorithm>

namespace game {

namespace {

// Runs the crafting queues on start stamps alone: an entry is waiting, running or done depending
// on where now falls between its stamp and its stamp plus craft time. Craft places a new entry
// behind the work left in its building, and completing or cancelling an entry pulls the later
// stamps forward. Entries of all buildings share one island list, from which Queue picks those of
// one building and trims the surplus. Pointers lead into that list, so operations that take one
// first check that it is still there.
constexpr int64_t SECONDS_PER_MINUTE = 60;

// The entry does not store its building; the item tables give it. A tool without one belongs to no
// queue and is never trimmed.
bool InBuilding(const ToolState& entry, const std::string& buildingId) {
    const std::string* building = ConfigWrapperItem::GetToolCraftFrom(entry.id);
    return building != nullptr && *building == buildingId;
}

// Stamps are computed in 64 bits but stored as int, so an extreme result stops at the limit
// instead of wrapping.
int ClampStamp(int64_t stamp) {
    return static_cast<int>(std::clamp<int64_t>(stamp, INT32_MIN, INT32_MAX));
}

} // namespace

int64_t DataWrapperTool::CraftSeconds(const std::string& toolId) {
    const ToolData* row = ConfigWrapperItem::GetToolData(toolId);
    if (row == nullptr) {
        engine::Log::Error("Crafting: tool " + toolId + " has no row; its craft takes no time");
        return 0;
    }
    return static_cast<int64_t>(row->craftTime) * SECONDS_PER_MINUTE;
}

int64_t DataWrapperTool::EndOf(const ToolState& entry) {
    return entry.timeStampCreate + CraftSeconds(entry.id);
}

// With a craft of 300 and now at 1000, a stamp of 900 leaves 200, a waiting stamp of 1200 is
// capped from 500 to 300, and a stamp of 600 gives 0. The inner max keeps the upper bound from
// falling below 0, which std::clamp requires.
int64_t DataWrapperTool::RemainingOf(const ToolState& entry) {
    const int64_t craft = CraftSeconds(entry.id);
    const int64_t left = entry.timeStampCreate + craft - TimeManager::UnixTimeNow();
    return std::clamp<int64_t>(left, 0, std::max<int64_t>(craft, 0));
}

// Compares addresses, not contents, so two entries with the same item and stamp are still told
// apart.
std::vector<ToolState>::iterator DataWrapperTool::Locate(std::vector<ToolState>& list,
                                                         const ToolState* entry) {
    return std::find_if(list.begin(), list.end(), [entry](const ToolState& e) { return &e == entry; });
}

// One pass closes the gaps, then the tail is cut. With A1 A2 B1 A3 A4 B2 and A's building asked
// for, A4 is dropped, B2 moves from place 5 to 4, and a `tracked` pointer to B2 moves with it.
std::vector<ToolState*> DataWrapperTool::Queue(std::vector<ToolState>& list, const std::string& buildingId,
                                               ToolState** tracked) {
    const ToolState* follow = tracked != nullptr ? *tracked : nullptr;
    ToolState* followed = nullptr;
    // Compacting in place leaves every entry before the first deleted one where it was, so pointers the
    // callers hold stay valid unless a fourth entry really goes.
    std::size_t seen = 0;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The order of the test matters: `seen` goes up only for entries of this building.
        const bool deleted = InBuilding(list[i], buildingId) && ++seen > QUEUE_SIZE;
        if (deleted) continue;
        const bool isFollowed = &list[i] == follow;
        // Skipped while nothing has been dropped, as an entry must not be moved onto itself.
        if (kept != i) list[kept] = std::move(list[i]);
        if (isFollowed) followed = &list[kept];
        ++kept;
    }
    if (kept < list.size()) {
        engine::Log::Warning("Building " + buildingId + " had more than " + std::to_string(QUEUE_SIZE) +
                             " crafting entries; the extra ones are deleted");
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.end());
    }
    if (tracked != nullptr) *tracked = followed;
    // Collected only after the trimming, so the pointers lead to the final places.
    std::vector<ToolState*> queue;
    for (ToolState& e : list) {
        if (InBuilding(e, buildingId)) queue.push_back(&e);
    }
    return queue;
}

std::vector<ToolState*> DataWrapperTool::GetCraftingToolsByBuildingId(const std::string& buildingId) {
    MapState* map = CurrentIsland("DataWrapperTool", "the queue of " + buildingId + " is empty");
    if (map == nullptr) return {};
    return Queue(map->toolStates, buildingId, nullptr);
}

ToolState* DataWrapperTool::FindEntry(const ToolState& entry) {
    MapState* map = CurrentIsland("DataWrapperTool", "no entry " + entry.id + " is found");
    if (map == nullptr) return nullptr;
    const auto at = std::find(map->toolStates.begin(), map->toolStates.end(), entry);
    return at != map->toolStates.end() ? &*at : nullptr;
}

std::vector<ToolState*> DataWrapperTool::GetAllCraftingTools() {
    MapState* map = CurrentIsland("DataWrapperTool", "no craft is running");
    if (map == nullptr) return {};
    const int64_t now = TimeManager::UnixTimeNow();
    std::vector<ToolState*> running;
    for (ToolState& e : map->toolStates) {
        // Waiting entries are included, and so is one that ends this very second, although
        // RemainingOf already gives 0 for it.
        if (EndOf(e) >= now) running.push_back(&e);
    }
    // Only the pointers are sorted; the island's list keeps its order, and equal ends stay in list
    // order.
    std::stable_sort(running.begin(), running.end(),
                     [](const ToolState* a, const ToolState* b) { return EndOf(*a) < EndOf(*b); });
    return running;
}

std::vector<ToolState*> DataWrapperTool::GetAllToolStatesById(const std::string& id) {
    MapState* map = CurrentIsland("DataWrapperTool", "no entry of " + id + " is listed");
    if (map == nullptr) return {};
    std::vector<ToolState*> found;
    for (ToolState& e : map->toolStates) {
        if (e.id == id) found.push_back(&e);
    }
    return found;
}

ToolState* DataWrapperTool::CraftTool(const std::string& id) {
    return Craft(id, Payment::Whole);
}

ToolState* DataWrapperTool::CraftToolWithWhatIsHeld(const std::string& id) {
    return Craft(id, Payment::WhatIsHeld);
}

// Checks the row and the island before anything is paid, then counts the start, sends the message,
// takes the materials and queues the entry. The queue needs a free place beforehand: an entry
// beyond the third is deleted by the next Queue call.
ToolState* DataWrapperTool::Craft(const std::string& id, Payment payment) {
    const ToolData* found = ConfigWrapperItem::GetToolData(id);
    if (found == nullptr) {
        engine::Log::Error("CraftTool: tool " + id + " has no row; nothing is crafted");
        return nullptr;
    }
    if (CurrentIsland("DataWrapperTool", "tool " + id + " is not crafted") == nullptr) return nullptr;
    // A copy, so the payment loop does not depend on the table's pointer while messages and item
    // changes run.
    const ToolData row = *found;
    ToolState entry(id, TimeManager::UnixTimeNow());
    if (AchievementState* counter = DataWrapperQuest::GetAchievement(AchievementType::StartCrafting, id))
        ++counter->count;
    Send(Message::Of<ZelMessageType::OnStartCrafting>({id, 1}));
    // Holding 3 of 5 needed, WhatIsHeld takes 3; holding 8, it takes 5. Whole asks for the full
    // count without looking at the stock.
    for (const CountObject& material : row.requirements)
        DataWrapperItem::RemoveItem(
            material.id, payment == Payment::Whole
                             ? material.count
                             : std::clamp(DataWrapperItem::GetItem(material.id), 0, material.count));

    // Waiting entries add their whole craft time, the running one what it has left, finished ones nothing.
    int64_t behind = 0;
    if (const std::string* building = ConfigWrapperItem::GetToolCraftFrom(id)) {
        for (const ToolState* queued : GetCraftingToolsByBuildingId(*building))
            behind += RemainingOf(*queued);
    }
    // At 1000, with 120 left on the running entry and 300 on a waiting one, the new stamp is 1420.
    // A tool without a building starts at once.
    entry.timeStampCreate = ClampStamp(entry.timeStampCreate + behind);

    // The island read again: a listener of the messages above may have changed it.
    MapState* map = CurrentIsland("DataWrapperTool", "tool " + id + " is not queued");
    if (map == nullptr) return nullptr;
    // Growing the list may move it, so entry pointers taken earlier must be fetched again.
    return &map->toolStates.emplace_back(std::move(entry));
}

void DataWrapperTool::HarvestTool(ToolState* toolState) {
    MapState* map = CurrentIsland("DataWrapperTool", "nothing is collected");
    if (map == nullptr || toolState == nullptr) return;
    auto it = Locate(map->toolStates, toolState);
    if (it == map->toolStates.end()) {
        engine::Log::Error("HarvestTool: the entry is not on this island; nothing is collected");
        return;
    }
    // Copied out because the erase destroys the entry that holds it.
    const std::string id = it->id;
    // Removed before granting: the item's messages then see the queue without it.
    map->toolStates.erase(it);
    DataWrapperItem::AddItem(id, 1, false);
}

void DataWrapperTool::HarvestSalvageTool(ToolState* toolState) {
    MapState* map = CurrentIsland("DataWrapperTool", "nothing is collected");
    if (map == nullptr || toolState == nullptr) return;
    auto it = Locate(map->toolStates, toolState);
    if (it == map->toolStates.end()) {
        engine::Log::Error("HarvestSalvageTool: the entry is not on this island");
        return;
    }
    map->toolStates.erase(it);
}

// On success `entry` may hold a new address, since trimming can shift the list; callers must go on
// with that one.
bool DataWrapperTool::QueueAround(ToolState*& entry, std::vector<ToolState*>& queue, const char* operation) {
    MapState* map = CurrentIsland("DataWrapperTool", std::string(operation) + " does nothing");
    if (map == nullptr || entry == nullptr) return false;
    if (Locate(map->toolStates, entry) == map->toolStates.end()) {
        engine::Log::Error(std::string(operation) + ": the entry is not on this island");
        return false;
    }
    const std::string* building = ConfigWrapperItem::GetToolCraftFrom(entry->id);
    // Still a success: the queue stays empty and the caller acts on this entry alone.
    if (building == nullptr) return true;
    const std::string buildingId = *building;
    queue = Queue(map->toolStates, buildingId, &entry);
    if (entry == nullptr) {
        engine::Log::Error(std::string(operation) +
                           ": the entry was a fourth one of its building and is deleted");
        return false;
    }
    return true;
}

void DataWrapperTool::ForceCompleteTool(ToolState* toolState) {
    std::vector<ToolState*> queue;
    if (!QueueAround(toolState, queue, "ForceCompleteTool")) return;
    const auto position = std::find(queue.begin(), queue.end(), toolState);
    // The entries behind move up by the time the entry still needed: its whole craft time while it waits,
    // what it has left while it runs, nothing once it is done. (Counting the whole craft time for any entry
    // that is not first would hand free time to the queue when a finished entry sits uncollected in front.)
    const int64_t shift = RemainingOf(*toolState);
    // Puts the end exactly at now, so it must follow the reading of `shift`. At 1000, an entry
    // with 120 left and a craft of 300 gets stamp 700, and the next one goes from 1120 to 1000,
    // starting at once.
    toolState->timeStampCreate = ClampStamp(TimeManager::UnixTimeNow() - CraftSeconds(toolState->id));
    for (auto q = position == queue.end() ? queue.begin() : position + 1; q != queue.end(); ++q) {
        (*q)->timeStampCreate = ClampStamp((*q)->timeStampCreate - shift);
    }
    // The finished entry goes to the end of the list, behind those still in work. The erase shifts
    // the others, so pointers taken before are no longer good.
    auto& list = DataWrapperInfo::CurrentMap()->toolStates;
    auto it = Locate(list, toolState);
    ToolState finished = std::move(*it);
    list.erase(it);
    list.push_back(std::move(finished));
}

void DataWrapperTool::FinishIn(ToolState* toolState, int64_t seconds) {
    MapState* map = CurrentIsland("DataWrapperTool", "no entry is restarted");
    if (map == nullptr || toolState == nullptr) return;
    if (Locate(map->toolStates, toolState) == map->toolStates.end()) {
        engine::Log::Error("FinishIn: the entry is not on the current island");
        return;
    }
    // With a craft of 300, now at 1000 and 10 seconds asked, the stamp becomes 710 and the end
    // 1010.
    toolState->timeStampCreate =
        ClampStamp(TimeManager::UnixTimeNow() - CraftSeconds(toolState->id) + seconds);
}

void DataWrapperTool::CancelCraftTool(ToolState* toolState) {
    std::vector<ToolState*> queue;
    if (!QueueAround(toolState, queue, "CancelCraftTool")) return;
    // The id and craft time are taken now, as the refund needs the id after the entry is erased.
    const std::string id = toolState->id;
    const int64_t craft = CraftSeconds(id);
    // For a waiting entry with a craft of 300 and stamp 1300, the one behind it moves from 1600 to
    // 1300 and takes over its slot.
    const auto position = std::find(queue.begin(), queue.end(), toolState);
    // The entries behind move up by the entry's whole craft time, also when it was already running.
    for (auto q = position == queue.end() ? queue.end() : position + 1; q != queue.end(); ++q) {
        (*q)->timeStampCreate = ClampStamp((*q)->timeStampCreate - craft);
    }
    auto& list = DataWrapperInfo::CurrentMap()->toolStates;
    list.erase(Locate(list, toolState));
    if (const ToolData* row = ConfigWrapperItem::GetToolData(id)) {
        // Copied because AddItem runs inside the loop; a tool without a row gives no refund.
        const std::vector<CountObject> refund = row->requirements;
        for (const CountObject& material : refund)
            DataWrapperItem::AddItem(material.id, material.count, true);
    }
    MarkForSaving(true);
}

// Rebuilds the whole list: A done, B running and C of another building become B, C, A. Entries
// that are not moved back keep their relative order.
void DataWrapperTool::SortCraftToolByBuildingId(const std::string& buildingId) {
    MapState* map = CurrentIsland("DataWrapperTool", "the queue of " + buildingId + " is not sorted");
    if (map == nullptr) return;
    std::vector<ToolState*> finished;
    for (ToolState* e : GetCraftingToolsByBuildingId(buildingId)) {
        if (RemainingOf(*e) == 0) finished.push_back(e);
    }
    // Leaving early spares the rebuild, which would make pointers into the list useless.
    if (finished.empty()) return;
    auto& list = map->toolStates;
    std::vector<ToolState> front;
    std::vector<ToolState> back;
    front.reserve(list.size());
    for (ToolState& e : list) {
        // Matching by address works because the list is not resized in this loop; its entries are
        // only moved out.
        const bool done = std::find(finished.begin(), finished.end(), &e) != finished.end();
        (done ? back : front).push_back(std::move(e));
    }
    // `back` keeps the list order of the finished entries, which is their queue order.
    for (ToolState& e : back)
        front.push_back(std::move(e));
    list = std::move(front);
}

} // namespace game
