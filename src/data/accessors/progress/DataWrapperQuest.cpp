// The quest accessor: main, cave, daily and side quests, achievement counters, and the queued calls.
#include "data/accessors/progress/DataWrapperQuest.h"

#include "core/clock/TimeManager.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/player/DataWrapperStorage.h"
#include "data/records/saved/GameData.h"
#include "data/records/saved/MapState.h"
#include "data/records/sheets/SideQuestMapData.h"
#include "data/tables/ConfigWrapperDecoration.h"
#include "data/tables/ConfigWrapperItem.h"
#include "data/tables/ConfigWrapperLevel.h"
#include "data/tables/ConfigWrapperMap.h"
#include "data/tables/ConfigWrapperQuest.h"
#include "data/tables/SheetTexts.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/serial/JsonRecord.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace game {

namespace {

bool IsBlank(const std::string& id) {
    // An empty id counts as blank, since all_of is true for an empty range. The unsigned char
    // parameter matters: isspace is undefined for negative values, which a plain char can hold.
    return std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// The number after the first "_" of a tool id ("t_07" -> 7); none when that part is not a whole number.
std::optional<int> ToolNumber(const std::string& id) {
    const auto underscore = id.find('_');
    if (underscore == std::string::npos) return std::nullopt;
    const char* first = id.data() + underscore + 1;
    const char* last = id.data() + id.size();
    int value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    // All three tests are needed to insist on a whole number: "t_" has no digits, "t_7a" stops
    // before the end, and a number too large for int reports an error. Each gives none.
    if (ec != std::errc() || end != last || first == last) return std::nullopt;
    return value;
}

// Only the first requirement is replaced; further ones in the row stay. The row passed in is a
// working copy, which the caller must hand to ReplaceQuestData.
void SetFirstRequirement(QuestData& row, const CountObject& requirement) {
    if (row.requirement.empty()) {
        row.requirement.push_back(requirement);
    } else {
        row.requirement.front() = requirement;
    }
}

} // namespace

GameData& DataWrapperQuest::Data() {
    return RecordOf(Instance(), "DataWrapperQuest");
}

void DataWrapperQuest::Initialize(GameData& data) {
    // Comes first because the queued calls and the unlock steps below work through the instance
    // and its record.
    DataWrapperInstance::Initialize(data);
    // A copy: a replayed call never adds to the list while it runs.
    const auto queued = onInitialize_;
    // The queue is not cleared afterwards, so each later initialisation runs the same calls again.
    // A queued call must therefore bear repetition.
    for (const auto& call : queued)
        call();
    // These sets mirror the saved lists for quick look-ups. They must be filled before anything
    // unlocks, or quests completed in earlier sessions would be offered again.
    questCompleted_ = {data.questsCompleted.begin(), data.questsCompleted.end()};
    caveQuestCompleted_ = {data.caveQuestsCompleted.begin(), data.caveQuestsCompleted.end()};
    // The index of a record that was replaced or reset would lack the quests that record had completed:
    // every record gets its own.
    questsGroup_.clear();
    UnlockNewQuests();
    UnlockNewCaveQuests();
    // Runs after the queued calls because they may add side-quest lines, and the table stores
    // positions within that list.
    LoadSideQuestsDict();
}

// ---- Main quests ----

void DataWrapperQuest::UpdateAvailableQuestGroupsId() {
    if (Instance() == nullptr) return;
    auto& groups = Instance()->questsGroup_;
    // An empty index is the signal to build. ForgetQuestIndex and Initialize clear it for that
    // reason, and otherwise the existing index is reused.
    if (!groups.empty()) return;
    const int islands = ConfigWrapperMap::IslandSlots();
    const int maxLevel = ConfigWrapperLevel::GetMaxLevel();
    // Leaves the index empty, so the next call tries again once the sheets have rows.
    if (islands <= 0 || maxLevel <= 0) return;
    // Sized by the rows that exist: an island holds an entry per level its quests name, however high.
    groups.assign(static_cast<std::size_t>(islands), QuestGroupByMap{});
    for (const QuestData& row : ConfigWrapperQuest::GetAllQuest()) {
        // Completed quests are left out, which is why a quest that becomes uncompleted needs a
        // rebuild before it can unlock again.
        if (row.unlockLevel > maxLevel || IsQuestCompleted(row.id)) continue;
        if (row.mapId < 1 || row.mapId > islands) {
            engine::Log::Error("Quest " + row.id + " names island " + std::to_string(row.mapId) +
                               ", which the island sheet does not have; it never unlocks");
            continue;
        }
        // A level below 1 sets no level bar: the quest waits only for its previous quests.
        const int level = std::max(1, row.unlockLevel);
        // Island 1 is slot 0. A row with unlock level 0 or -2 is filed under level 1, and
        // RemoveFromIndex must apply the same adjustment to find it.
        auto& slot = groups[static_cast<std::size_t>(row.mapId - 1)].questsByLevel[level];
        if (std::find(slot.quests.begin(), slot.quests.end(), row.id) == slot.quests.end())
            slot.quests.push_back(row.id);
    }
}

bool DataWrapperQuest::CanQuestUnlock(const QuestData& data) {
    for (const std::string& previous : data.previous) {
        // A blank entry in the list counts as completed, so an empty cell does not hold the quest
        // back.
        if (!IsQuestCompleted(previous)) return false;
    }
    return DataWrapperInfo::Level() >= data.unlockLevel;
}

bool DataWrapperQuest::CanIdQuestUnlock(const std::string& id) {
    const QuestData* row = ConfigWrapperQuest::GetQuestData(id);
    return row != nullptr && CanQuestUnlock(*row);
}

std::vector<QuestState> DataWrapperQuest::UnlockNewQuests() {
    std::vector<QuestState> unlocked;
    if (Instance() == nullptr) {
        engine::Log::Error("DataWrapperQuest.UnlockNewQuests before the saved state was loaded");
        return unlocked;
    }
    // Needed before the walk below: it rebuilds the index if a change to the completed quests has
    // cleared it.
    UpdateAvailableQuestGroupsId();
    MapState* map = CurrentIsland("DataWrapperQuest", "no quests unlock");
    if (map == nullptr) return unlocked;

    // Guards against adding a quest twice. It starts with the quests already running and grows
    // with each one unlocked here.
    std::unordered_set<std::string> active;
    for (const QuestState& state : map->questStates)
        active.insert(state.id);

    const auto& groups = Instance()->questsGroup_;
    // For an id below 1 the cast wraps to a huge value; the test on the next line rejects it
    // before it is used as a position.
    const auto island = static_cast<std::size_t>(map->id - 1);
    if (map->id >= 1 && island < groups.size()) {
        const auto& levels = groups[island].questsByLevel;
        const int reached = DataWrapperInfo::Level();
        const int32_t now = TimeManager::UnixTimeNow();
        // Stops at the first level above the player's, so it depends on the levels being iterated
        // in ascending order. At level 7, entries for 1, 5 and 7 are visited and the walk ends at
        // 9.
        for (auto level = levels.begin(); level != levels.end() && level->first <= reached; ++level) {
            for (const std::string& id : level->second.quests) {
                const QuestData* row = ConfigWrapperQuest::GetQuestData(id);
                // The index narrows the search by island and level only. Previous quests are
                // checked here, so a quest still waiting for one stays in the index and is tried
                // again at the next call.
                if (row == nullptr || active.contains(id) || IsQuestCompleted(id) || !CanQuestUnlock(*row))
                    continue;
                map->questStates.emplace_back(*row, now);
                // The caller gets copies. To change a running quest, use GetQuestState.
                unlocked.push_back(map->questStates.back());
                active.insert(id);
            }
        }
    } else if (!groups.empty()) {
        // Logged only when an index exists. With an empty index there is nothing to compare the
        // island with.
        engine::Log::Error("Island " + std::to_string(map->id) +
                           " has no quest index; no main quest unlocks on it");
    }

    // Comes after the sheet quests, because a random quest is drawn only if those left the island
    // without an active quest.
    if (map->id == 1) RandomQuest(*map, unlocked);
    return unlocked;
}

void DataWrapperQuest::RandomQuest(MapState& island, std::vector<QuestState>& unlocked) {
    const QuestData* row = ConfigWrapperQuest::GetQuestData(RANDOM_QUEST);
    // Separates the two jobs of this method: a running random quest gets its saved requirement put
    // back into the sheet row, otherwise a new one may be drawn.
    const bool running = std::any_of(island.questStates.begin(), island.questStates.end(),
                                     [](const QuestState& s) { return s.id == RANDOM_QUEST; });
    if (running) {
        // The drawn requirement lives in the row only for the run: a restart brings it back from the record.
        if (row == nullptr) return;
        if (Data().randomQuest.id.empty()) {
            // A record that lost its draw (an older or foreign copy) keeps the sheet's requirement: an empty
            // one could never be fulfilled and would hold island 1 on this quest for good.
            engine::Log::Warning(std::string("The running ") + RANDOM_QUEST +
                                 " has no saved draw; it asks for the sheet's requirement");
            return;
        }
        // The look-up gives a read-only row, so the change is made on a copy that then replaces
        // the row.
        QuestData restored = *row;
        SetFirstRequirement(restored, Data().randomQuest);
        ConfigWrapperQuest::ReplaceQuestData(restored);
        return;
    }
    // The random quest fills an idle island only; a single other active quest is enough to prevent
    // a draw.
    if (!island.questStates.empty()) return;
    if (row == nullptr) {
        engine::Log::Error(std::string("The quest sheet of island 1 has no row ") + RANDOM_QUEST +
                           "; no random quest is made");
        return;
    }
    const int level = DataWrapperInfo::Level();
    std::vector<const ToolData*> tools;
    for (const ToolData& tool : ConfigWrapperItem::GetAllToolData()) {
        const auto number = ToolNumber(tool.id);
        // Both bounds are inclusive: number 13 qualifies, 14 does not, and a tool unlocked at
        // exactly the player's level does. A tool whose id has no readable number is left out.
        if (number && *number <= 13 && tool.unlockLevel <= level) tools.push_back(&tool);
    }
    if (tools.empty()) {
        engine::Log::Warning("No tool qualifies for the random quest at level " + std::to_string(level));
        return;
    }
    auto& random = engine::Random::Instance();
    const ToolData* tool =
        tools[static_cast<std::size_t>(random.Range(0, static_cast<int32_t>(tools.size())))];
    // As with the index above, the upper bound is taken as excluded, so the count runs from 1 to
    // 5.
    const int count = random.Range(1, 6);
    // The draw is kept in the record as well as in the sheet row. The row serves the current run,
    // and the record lets the running branch above restore the same tool and count later.
    Data().randomQuest = CountObject(tool->id, count);
    QuestData drawn = *row;
    SetFirstRequirement(drawn, CountObject(tool->id, count));
    ConfigWrapperQuest::ReplaceQuestData(drawn);
    island.questStates.emplace_back(drawn, TimeManager::UnixTimeNow());
    unlocked.push_back(island.questStates.back());
}

void DataWrapperQuest::ForceUnlockQuest(const std::string& id) {
    const QuestData* row = ConfigWrapperQuest::GetQuestData(id);
    // The level and the previous quests are deliberately not checked; a completed or already
    // running quest is still refused.
    if (row == nullptr || IsQuestCompleted(id) || GetQuestState(id) != nullptr) return;
    MapState* map = CurrentIsland("DataWrapperQuest", "quest " + id + " is not unlocked");
    if (map == nullptr) return;
    // The id stays in the index, but UnlockNewQuests skips it while it is active, so it is not
    // added a second time.
    map->questStates.emplace_back(*row, TimeManager::UnixTimeNow());
}

std::vector<QuestState> DataWrapperQuest::GetAllActiveQuests() {
    MapState* map = CurrentIsland("DataWrapperQuest", "no quest is active");
    // Returns a copy of the list, so changes to it do not reach the island.
    return map != nullptr ? map->questStates : std::vector<QuestState>{};
}

// The result points into the island's quest list. Unlocking or completing a quest can move that
// list, so look the state up again afterwards.
QuestState* DataWrapperQuest::GetQuestState(const std::string& id) {
    MapState* map = CurrentIsland("DataWrapperQuest", "quest " + id + " is not found");
    if (map == nullptr) return nullptr;
    auto& list = map->questStates;
    auto it = std::find_if(list.begin(), list.end(), [&](const QuestState& s) { return s.id == id; });
    return it != list.end() ? &*it : nullptr;
}

std::unordered_set<std::string>& DataWrapperQuest::GetAllCompleteQuest() {
    if (Instance() == nullptr) {
        // Before an instance exists, look-ups run against this separate set. Initialize fills the
        // instance's own set from the record, so entries put in here are not carried over.
        static std::unordered_set<std::string> detached;
        return detached;
    }
    return Instance()->questCompleted_;
}

bool DataWrapperQuest::IsQuestCompleted(const std::string& id) {
    // A blank id counts as completed, which lets empty entries in a list of previous quests pass.
    return IsBlank(id) || GetAllCompleteQuest().contains(id);
}

void DataWrapperQuest::RemoveFromIndex(const QuestData& row) {
    if (Instance() == nullptr) return;
    auto& groups = Instance()->questsGroup_;
    const int level = std::max(1, row.unlockLevel);
    if (row.mapId < 1 || static_cast<std::size_t>(row.mapId) > groups.size()) return;
    auto& levels = groups[static_cast<std::size_t>(row.mapId - 1)].questsByLevel;
    // Only the id is removed; the level's slot stays, possibly empty, and the unlock walk then
    // finds nothing in it.
    if (const auto slot = levels.find(level); slot != levels.end()) std::erase(slot->second.quests, row.id);
}

std::vector<QuestState> DataWrapperQuest::CompleteQuest(const std::string& id) {
    const QuestData* found = ConfigWrapperQuest::GetQuestData(id);
    if (found == nullptr) {
        engine::Log::Error("CompleteQuest: quest " + id + " has no row; nothing is granted");
        return {};
    }
    // A copy, so the steps below do not depend on the sheet row staying in place while rewards and
    // experience are handed out.
    const QuestData row = *found;
    for (const CountObject& reward : row.rewards) {
        // Decorations kept in the storage do not go to the inventory; every other reward does.
        if (ConfigWrapperDecoration::IsStorageObject(reward.id)) {
            DataWrapperStorage::AddObjectToStorage(reward.id, reward.count);
        } else {
            DataWrapperItem::AddItem(reward.id, reward.count, false);
        }
    }
    // Experience is added before the unlock step at the end, so a level reached through this quest
    // already counts there.
    DataWrapperInfo::AddExp(row.exp);
    if (MapState* map = CurrentIsland("DataWrapperQuest", "quest " + id + " stays on no island")) {
        // The quest must leave the active list before the unlock step: for the random quest, an
        // entry still listed would be taken as running and block the next draw.
        std::erase_if(map->questStates, [&](const QuestState& s) { return s.id == id; });
    }
    // The random quest is never recorded as completed. It can therefore be drawn again, even by
    // the unlock step below if island 1 has nothing else to do.
    if (id != RANDOM_QUEST) {
        auto& completed = Data().questsCompleted;
        if (std::find(completed.begin(), completed.end(), id) == completed.end()) completed.push_back(id);
        // The saved list, the set and the index change together. If the set missed the id,
        // follow-up quests would stay locked until the next initialisation.
        GetAllCompleteQuest().insert(id);
        RemoveFromIndex(row);
    }
    // Returns what this completion opened up, including quests that needed the new level.
    return UnlockNewQuests();
}

void DataWrapperQuest::DropActiveQuests() {
    if (MapState* map = CurrentIsland("DataWrapperQuest", "no active quest is dropped"))
        map->questStates.clear();
}

void DataWrapperQuest::ReplaceCompletedQuests(std::vector<std::string> ids) {
    // The set has to be built first, because the next line moves the ids away.
    GetAllCompleteQuest() = {ids.begin(), ids.end()};
    Data().questsCompleted = std::move(ids);
    // The old index left out quests by the former list, so it is dropped and rebuilt from the new
    // set at the next unlock.
    ForgetQuestIndex();
}

void DataWrapperQuest::ForgetCompletedQuest(const std::string& id) {
    auto& completed = Data().questsCompleted;
    if (auto it = std::find(completed.begin(), completed.end(), id); it != completed.end())
        completed.erase(it);
    // Removed from both the list and the set. The index must go as well, since it was built or
    // trimmed without this quest and would never offer it again.
    GetAllCompleteQuest().erase(id);
    ForgetQuestIndex();
}

void DataWrapperQuest::ForgetQuestIndex() {
    // Only clears. The rebuild waits for the next UnlockNewQuests, so several changes in a row
    // cost one rebuild.
    if (Instance() != nullptr) Instance()->questsGroup_.clear();
}

// ---- Cave quests ----

bool DataWrapperQuest::CanCaveQuestUnlock(const CaveQuestData& data) {
    for (const std::string& previous : data.previous) {
        // A cave quest can depend on both kinds: an id starting with "qs" is looked up among the
        // main quests, any other among the cave quests.
        const bool done =
            previous.starts_with("qs") ? IsQuestCompleted(previous) : IsCaveQuestCompleted(previous);
        if (!done) return false;
    }
    return DataWrapperInfo::Level() >= data.unlockLevel;
}

std::vector<CaveQuestState> DataWrapperQuest::UnlockNewCaveQuests() {
    std::vector<CaveQuestState> unlocked;
    // Cave quests belong to the whole record, not to an island, so no current island is needed
    // here.
    auto& states = Data().caveQuestStates;
    std::unordered_set<std::string> active;
    for (const CaveQuestState& state : states)
        active.insert(state.id);
    // Walks the full sheet each time, without an index. CompleteQuest does not call this, so a
    // cave quest waiting for a main quest appears at the next call made here.
    for (const CaveQuestData& row : ConfigWrapperQuest::GetAllCaveQuest()) {
        if (active.contains(row.id) || IsCaveQuestCompleted(row.id) || !CanCaveQuestUnlock(row)) continue;
        states.emplace_back(row.id);
        unlocked.push_back(states.back());
        active.insert(row.id);
    }
    return unlocked;
}

std::vector<CaveQuestState>& DataWrapperQuest::GetAllActiveCaveQuests() {
    // The live list, unlike GetAllActiveQuests, which returns a copy: changes made through it are
    // changes to the record.
    return Data().caveQuestStates;
}

CaveQuestState* DataWrapperQuest::GetCaveQuestState(const std::string& id) {
    auto& list = Data().caveQuestStates;
    // The result points into the saved list and may become stale once a cave quest is unlocked or
    // completed.
    auto it = std::find_if(list.begin(), list.end(), [&](const CaveQuestState& s) { return s.id == id; });
    return it != list.end() ? &*it : nullptr;
}

std::unordered_set<std::string>& DataWrapperQuest::GetAllCompleteCaveQuest() {
    if (Instance() == nullptr) {
        // Same arrangement as for the main quests: a separate set answers until an instance
        // exists.
        static std::unordered_set<std::string> detached;
        return detached;
    }
    return Instance()->caveQuestCompleted_;
}

bool DataWrapperQuest::IsCaveQuestCompleted(const std::string& id) {
    return IsBlank(id) || GetAllCompleteCaveQuest().contains(id);
}

std::vector<CaveQuestState> DataWrapperQuest::CompleteCaveQuest(const std::string& id) {
    const CaveQuestData* row = ConfigWrapperQuest::GetCaveQuestData(id);
    if (row == nullptr) {
        engine::Log::Error("CompleteCaveQuest: cave quest " + id + " has no row; nothing is granted");
        return {};
    }
    // Cave experience is the only thing granted here. It comes before the unlock step so that the
    // step sees the updated player.
    DataWrapperInfo::AddExpCave(row->expCave);
    GameData& data = Data();
    std::erase_if(data.caveQuestStates, [&](const CaveQuestState& s) { return s.id == id; });
    auto& completed = data.caveQuestsCompleted;
    // Completing the same id again adds no second entry to the saved list, and the set ignores
    // repeats by itself.
    if (std::find(completed.begin(), completed.end(), id) == completed.end()) completed.push_back(id);
    GetAllCompleteCaveQuest().insert(id);
    // The id is already in the completed set at this point, so cave quests that wait for it can
    // unlock in the same call.
    return UnlockNewCaveQuests();
}

// ---- Daily quests ----

std::vector<DailyQuestElementState>& DataWrapperQuest::GetActiveDailyQuests() {
    return Data().dailyQuestState.activeQuests;
}

DailyQuestState& DataWrapperQuest::GetDailyQuestState() {
    return Data().dailyQuestState;
}

void DataWrapperQuest::CompleteDailyQuest(const std::string& id) {
    GameData& data = Data();
    auto& counts = data.dailyQuestCompleted;
    auto it = std::find_if(counts.begin(), counts.end(), [&](const CountObject& c) { return c.id == id; });
    // Counts completions per id over time: the first adds an entry with 1, the third call leaves
    // 3. The count rises even when the id is not among today's active quests.
    if (it != counts.end()) {
        ++it->count;
    } else {
        counts.emplace_back(id, 1);
    }
    for (DailyQuestElementState& quest : data.dailyQuestState.activeQuests) {
        // Marks the quest as paid out but leaves it in the active list.
        if (quest.id == id) quest.hasReceiveReward = true;
    }
}

int DataWrapperQuest::GetDailyQuestCompleteCount(const std::string& id) {
    const auto& counts = Data().dailyQuestCompleted;
    auto it = std::find_if(counts.begin(), counts.end(), [&](const CountObject& c) { return c.id == id; });
    // An id never completed has no entry and answers 0.
    return it != counts.end() ? it->count : 0;
}

// ---- Side quests ----

void DataWrapperQuest::InitSideQuest(int mapId) {
    // The two paths differ. With an instance, the island's line is started over at once, whatever
    // progress it had; the queued call starts one only where none exists.
    if (Instance() == nullptr) {
        // Replayed at every initialisation, also after a cloud copy replaced the record: there it only starts
        // a line the record lacks, so the copy's progress on the island is not started over.
        onInitialize_.push_back([mapId] {
            if (GetSideQuestByMap(mapId) == nullptr) StartSideQuest(mapId);
        });
        return;
    }
    StartSideQuest(mapId);
}

void DataWrapperQuest::StartSideQuest(int mapId) {
    const std::optional<std::string> text = SheetTexts::GetSideQuestData(mapId);
    // An island without a side-quest sheet is skipped silently, and a line it may already have is
    // kept.
    if (!text || text->empty()) return;
    std::string error;
    auto sheet = engine::JsonRecord::FromJson<SideQuestMapData>(*text, &error);
    if (!sheet) {
        // A broken sheet leaves the island's line as it is rather than replacing it with an empty one.
        engine::Log::Error("The side-quest sheet of island " + std::to_string(mapId) +
                           " does not read: " + error);
        return;
    }
    GameData& data = Data();
    // Keeps one line per island. Removing and appending shifts positions in the list, so the
    // look-up table is out of date until LoadSideQuestsDict runs again.
    std::erase_if(data.sideQuestStates, [mapId](const SideQuestState& s) { return s.mapId == mapId; });
    SideQuestState line;
    line.mapId = mapId;
    line.currentPoint = 0;
    line.currentMilestone = 1;
    // Island 10 takes its start time from the stored preference, or 0 when that key is absent.
    // Every other island starts now.
    line.initTimeStamp =
        mapId == 10 ? engine::PlayerPrefs::GetInt("map_event_time_start", 0) : TimeManager::UnixTimeNow();
    // Only the ids are taken from the sheet; progress lives in the new element states, in sheet
    // order.
    for (const auto& quest : sheet->quests)
        line.quests.emplace_back(quest.id);
    data.sideQuestStates.push_back(std::move(line));
}

void DataWrapperQuest::LoadSideQuestsDict() {
    if (Instance() == nullptr) return;
    // The table holds positions rather than pointers, because the record's lists can move their
    // elements when they grow. The first task of the second line is stored as (1, 0).
    auto& table = Instance()->sideQuests_;
    table.clear();
    const auto& lines = Data().sideQuestStates;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        // Tasks of a completed line are not entered, so GetSideQuestElementState finds nothing for
        // them.
        if (lines[l].completed) continue;
        for (std::size_t q = 0; q < lines[l].quests.size(); ++q)
            table.emplace(lines[l].quests[q].id, std::make_pair(l, q));
    }
}

SideQuestElementState* DataWrapperQuest::GetSideQuestElementState(const std::string& id) {
    if (Instance() == nullptr) return nullptr;
    auto it = Instance()->sideQuests_.find(id);
    if (it == Instance()->sideQuests_.end()) return nullptr;
    auto& lines = Data().sideQuestStates;
    // Example: a task of the second line is stored as (1, 0). If the first line is dropped, its
    // line moves to position 0 and the check below turns the old entry down until the table is
    // rebuilt.
    const auto [l, q] = it->second;
    // A line started since the table was built moves the positions: an entry that no longer names the task
    // finds nothing rather than another line's task (the loader rebuilds the table after each island).
    if (l >= lines.size() || q >= lines[l].quests.size() || lines[l].quests[q].id != id) return nullptr;
    return &lines[l].quests[q];
}

SideQuestState* DataWrapperQuest::GetSideQuestByMap(int mapId) {
    auto& lines = Data().sideQuestStates;
    // Finds completed lines too, unlike the task table. A finished line therefore still stops the
    // queued call of InitSideQuest from starting it again.
    auto it = std::find_if(lines.begin(), lines.end(),
                           [mapId](const SideQuestState& s) { return s.mapId == mapId; });
    return it != lines.end() ? &*it : nullptr;
}

void DataWrapperQuest::DropSideQuests(int mapId) {
    // Removes the line with all its progress. The task table is not updated here; its old entries
    // are caught by the check in GetSideQuestElementState.
    std::erase_if(Data().sideQuestStates, [mapId](const SideQuestState& s) { return s.mapId == mapId; });
}

// ---- Achievement counters ----

namespace {

// The table of a type number, grown to reach it; none for a number outside the enumeration's range (a
// corrupt save must not make the island allocate billions of tables).
std::unordered_map<std::string, std::size_t>* TableOf(MapState& map, int type) {
    if (type < 0 || type > DataWrapperQuest::MAX_ACHIEVEMENT_TYPE) return nullptr;
    // With two tables present, type 4 grows the list to five. Growing can move the tables, so the
    // returned pointer holds only until the next growth.
    if (map.achievementDict.size() <= static_cast<std::size_t>(type))
        map.achievementDict.resize(static_cast<std::size_t>(type) + 1);
    return &map.achievementDict[static_cast<std::size_t>(type)];
}

AchievementState* CounterOf(MapState& map, AchievementType type, const std::string& id) {
    // The table maps an id to its position in the island's achievement list, where the counters
    // themselves are kept.
    auto* table = TableOf(map, static_cast<int>(type));
    if (table == nullptr) {
        engine::Log::Error("Achievement type " + std::to_string(static_cast<int>(type)) +
                           " does not exist; " + id + " is not counted");
        return nullptr;
    }
    auto it = table->find(id);
    // A position past the end of the list is treated as missing; a new counter is then appended
    // and the entry is overwritten.
    if (it != table->end() && it->second < map.achievement.size()) return &map.achievement[it->second];
    // BuildHouse counters start at -1, except for b_01. Adding one for the first time thus gives 0
    // for those houses and 1 for any other counter.
    const int count = (type == AchievementType::BuildHouse && id != "b_01") ? -1 : 0;
    // Appending can move the whole list, so pointers from earlier GetAchievement calls may be
    // stale once a new counter is created.
    map.achievement.push_back(AchievementState{static_cast<int>(type), id, count});
    (*table)[id] = map.achievement.size() - 1;
    return &map.achievement.back();
}

} // namespace

void DataWrapperQuest::AddAchievementIfNeeded(AchievementType type, const std::string& id) {
    // Called for its side effect: looking a counter up creates it with its start value, and an
    // existing one is left unchanged.
    GetAchievement(type, id);
}

AchievementState* DataWrapperQuest::GetAchievement(AchievementType type, const std::string& id) {
    MapState* map = CurrentIsland("DataWrapperQuest", "achievement " + id + " is not counted");
    return map != nullptr ? CounterOf(*map, type, id) : nullptr;
}

void DataWrapperQuest::IndexAchievements(MapState& map) {
    int skipped = 0;
    for (std::size_t i = 0; i < map.achievement.size(); ++i) {
        const AchievementState& state = map.achievement[i];
        auto* table = TableOf(map, state.type);
        if (table == nullptr) {
            // Counted and logged once per island, so a save with many bad entries does not flood
            // the log. The entries themselves stay in the list.
            ++skipped;
            continue;
        }
        // Keeps the first position stored for an id, including one from an earlier indexing of the
        // same island.
        auto [it, added] = table->emplace(state.id, i);
        // When the list holds the same type and id twice, the indexed entry takes over the later
        // count. With 2 at position 0 and 7 at position 5, position 0 ends up with 7 and look-ups
        // go there.
        if (!added && it->second < map.achievement.size()) map.achievement[it->second].count = state.count;
    }
    if (skipped > 0) {
        engine::Log::Error("Island " + std::to_string(map.id) + ": " + std::to_string(skipped) +
                           " saved achievement counters have a type that does not exist and are not indexed");
    }
}

void DataWrapperQuest::LoadAchievementDictionary(std::shared_ptr<MapState> map) {
    if (!map) return;
    if (Instance() == nullptr) {
        // Weak: a queued call must not keep an island alive after the record dropped it.
        std::weak_ptr<MapState> island = map;
        onInitialize_.push_back([island] {
            // An island that no longer exists is skipped. These calls run before Initialize
            // unlocks quests.
            if (auto alive = island.lock()) IndexAchievements(*alive);
        });
        return;
    }
    IndexAchievements(*map);
}

} // namespace game
