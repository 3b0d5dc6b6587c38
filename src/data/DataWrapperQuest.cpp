// The quest accessor: achievement counters, side-quest lines and completed quests.
#include "data/DataWrapperQuest.h"

#include "core/TimeManager.h"
#include "data/DataWrapperInfo.h"
#include "data/GameData.h"
#include "data/MapState.h"
#include "data/SideQuestMapData.h"
#include "engine/JsonRecord.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "platform/FirebaseServiceController.h"

#include <algorithm>
#include <cctype>

namespace game {

// Keeps lookups by id over the quest data of the saved state. Counters and side-quest tasks stay
// in vectors, and the tables hold positions in them, so a table must be rebuilt when entries
// shift. Initialize registers the instance, replays queued calls, then fills the completed set and
// the task table. Counters belong to the current island, so that has to be set before they are
// used. Destroying the registered instance ends the registration, and later load or start calls
// are queued again.
DataWrapperQuest::~DataWrapperQuest() {
    if (_instance == this) _instance = nullptr;
}

GameData& DataWrapperQuest::Data() { return RecordOf(_instance, "DataWrapperQuest"); }

void DataWrapperQuest::Initialize(GameData& data) {
    BaseDataWrapper::Initialize(data);
    // Registration comes before the replay because StartSideQuest reaches the record through the
    // instance; without it the new line would not land in this record.
    _instance = this;
    // A copy: a replayed call never adds to the list while it runs.
    const auto queued = onInitialize_;
    for (const auto& call : queued) call();
    // The set is a copy, so adding an id to it later does not change the record's own list.
    questCompleted_ = {data.questsCompleted.begin(), data.questsCompleted.end()};
    // Built last, because replayed calls may remove and append side-quest lines, which shifts the
    // positions stored here.
    LoadSideQuestsDict();
}

// ---- Achievement counters ----

void DataWrapperQuest::AddAchievementIfNeeded(AchievementType type, const std::string& id) {
    MapState* map = DataWrapperInfo::CurrentMap();
    if (map == nullptr) {
        engine::Log::Error("DataWrapperQuest: no island is being played; achievement " + id + " is not counted");
        return;
    }
    auto& table = map->achievementDict[static_cast<int>(type)];
    // The index decides, not the list. An island's loaded counters must be indexed first, or a
    // second record is appended for an id that already has one.
    if (table.contains(id)) return;
    const int count = (type == AchievementType::BuildHouse && id != "b_01") ? -1 : 0;
    map->achievement.push_back(AchievementState{static_cast<int>(type), id, count});
    // A position stays good when push_back moves the vector's storage, which a pointer would not.
    // With five counters present, the new one is stored as 5.
    table.emplace(id, map->achievement.size() - 1);
}

AchievementState* DataWrapperQuest::GetAchievement(AchievementType type, const std::string& id) {
    AddAchievementIfNeeded(type, id);
    MapState* map = DataWrapperInfo::CurrentMap();
    if (map == nullptr) return nullptr;
    const auto& table = map->achievementDict[static_cast<int>(type)];
    auto it = table.find(id);
    // The range check covers a list that has become shorter since it was indexed.
    if (it == table.end() || it->second >= map->achievement.size()) return nullptr;
    return &map->achievement[it->second];
}

void DataWrapperQuest::IndexAchievements(MapState& map) {
    for (std::size_t i = 0; i < map.achievement.size(); ++i) {
        const AchievementState& state = map.achievement[i];
        auto& table = map.achievementDict[state.type];
        // If records 0 and 3 share type and id with counts 2 and 7, the table keeps position 0,
        // record 0 takes count 7 and record 3 stays in the list unindexed.
        auto [it, added] = table.emplace(state.id, i);
        if (!added) map.achievement[it->second].count = state.count;
    }
}

void DataWrapperQuest::LoadAchievementDictionary(std::shared_ptr<MapState> map) {
    if (!map) return;
    if (_instance == nullptr) {
        // The captured shared pointer keeps the island alive until the queue is cleared, since a
        // replay does not empty it.
        onInitialize_.push_back([map] { IndexAchievements(*map); });
        return;
    }
    IndexAchievements(*map);
}

// ---- Side quests ----

void DataWrapperQuest::InitSideQuest(int mapId) {
    if (_instance == nullptr) {
        onInitialize_.push_back([mapId] { StartSideQuest(mapId); });
        return;
    }
    StartSideQuest(mapId);
}

void DataWrapperQuest::StartSideQuest(int mapId) {
    const std::optional<std::string> text = FirebaseServiceController::GetSideQuestData(mapId);
    if (!text || text->empty()) return;
    std::string error;
    auto sheet = engine::JsonRecord::FromJson<SideQuestMapData>(*text, &error);
    if (!sheet) {
        // A broken sheet leaves the island's line as it is rather than replacing it with an empty one.
        engine::Log::Error("The side-quest sheet of island " + std::to_string(mapId) + " does not read: " + error);
        return;
    }
    GameData& data = Data();
    // The old line goes only after the new sheet has been read. Removing and appending shift line
    // positions, and the task table follows at the next LoadSideQuestsDict.
    std::erase_if(data.sideQuestStates, [mapId](const SideQuestState& s) { return s.mapId == mapId; });
    SideQuestState line;
    line.mapId = mapId;
    line.currentPoint = 0;
    line.currentMilestone = 1;
    line.initTimeStamp = mapId == 10 ? engine::PlayerPrefs::GetInt("map_event_time_start", 0) : TimeManager::UnixTimeNow();
    for (const auto& quest : sheet->quests) line.quests.emplace_back(quest.id);
    data.sideQuestStates.push_back(std::move(line));
}

void DataWrapperQuest::LoadSideQuestsDict() {
    if (_instance == nullptr) return;
    auto& table = _instance->sideQuests_;
    table.clear();
    const auto& lines = Data().sideQuestStates;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        if (lines[l].completed) continue;
        for (std::size_t q = 0; q < lines[l].quests.size(); ++q) table.emplace(lines[l].quests[q].id, std::make_pair(l, q));
    }
}

SideQuestElementState* DataWrapperQuest::GetSideQuestElementState(const std::string& id) {
    if (_instance == nullptr) return nullptr;
    auto it = _instance->sideQuests_.find(id);
    if (it == _instance->sideQuests_.end()) return nullptr;
    auto& lines = Data().sideQuestStates;
    const auto [l, q] = it->second;
    if (l >= lines.size() || q >= lines[l].quests.size()) return nullptr;
    // Points into the record's vectors, so use it before lines or tasks are added or removed.
    return &lines[l].quests[q];
}

// ---- Completed quests ----

std::unordered_set<std::string>& DataWrapperQuest::GetAllCompleteQuest() {
    if (_instance == nullptr) {
        // Ids added before registration stay in this separate set; Initialize does not merge them.
        static std::unordered_set<std::string> detached;
        return detached;
    }
    return _instance->questCompleted_;
}

bool DataWrapperQuest::IsQuestCompleted(const std::string& id) {
    // all_of is true for an empty range, which makes an empty id count as blank. The unsigned char
    // parameter matters because isspace is undefined for negative values, which bytes of non-ASCII
    // text can have.
    const bool blank = std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isspace(c) != 0; });
    if (blank) return true;
    return GetAllCompleteQuest().contains(id);
}

} // namespace game
