// Quests in saved state: main, cave, daily and side quests with the rules that unlock them, the per-island
// achievement counters, and the calls that wait for the accessor's registration.
#pragma once

#include "data/accessors/BaseDataWrapper.h"
#include "data/records/saved/AchievementType.h"
#include "data/records/saved/QuestGroupByMap.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace game {

struct AchievementState;
struct CaveQuestData;
struct CaveQuestState;
struct DailyQuestElementState;
struct DailyQuestState;
struct MapState;
struct QuestData;
struct QuestState;
struct SideQuestElementState;
struct SideQuestState;

class DataWrapperQuest : public DataWrapperInstance<DataWrapperQuest> {
public:
    // The repeatable quest of island 1: its requirement is drawn anew each time.
    static constexpr const char* RANDOM_QUEST = "q0_00";
    // The largest AchievementType number; saved counters of larger types are not indexed.
    static constexpr int MAX_ACHIEVEMENT_TYPE = static_cast<int>(AchievementType::CompleteDailyQuest);

    // Registers, replays the calls made before registration (in their order, at every initialisation), builds
    // the completed sets and a fresh quest index, unlocks main and cave quests, builds the side-quest task
    // table.
    void Initialize(GameData& data) override;
    std::string Name() const override { return "DataWrapperQuest"; }

    // ---- Main quests (active per island, completed for the whole game) ----

    // Activates the current island's quests that became available (and island 1's random quest); the new
    // states.
    static std::vector<QuestState> UnlockNewQuests();
    // Builds the quest index when there is none.
    static void UpdateAvailableQuestGroupsId();
    // Every previous quest completed and the player's level at least the row's.
    static bool CanQuestUnlock(const QuestData& data);
    static bool CanIdQuestUnlock(const std::string& id);
    // Activates a quest that is neither completed nor active and has a row, on the current island.
    static void ForceUnlockQuest(const std::string& id);
    static std::vector<QuestState> GetAllActiveQuests();
    // Valid until the island's quest list changes.
    static QuestState* GetQuestState(const std::string& id);
    // True for an empty or blank id.
    static bool IsQuestCompleted(const std::string& id);
    // The live set of completed main quests.
    static std::unordered_set<std::string>& GetAllCompleteQuest();
    // Grants the rewards and experience and records the quest (the random quest is never recorded); the
    // quests it unlocked. An id without a row grants nothing.
    static std::vector<QuestState> CompleteQuest(const std::string& id);
    // Drops every active quest of the current island.
    static void DropActiveQuests();
    // The completed main quests become exactly `ids` (the record's list and the set), and the quest index
    // is forgotten.
    static void ReplaceCompletedQuests(std::vector<std::string> ids);
    // The quest is no longer completed (its first entry leaves the record's list, it leaves the set) and the
    // quest index is forgotten.
    static void ForgetCompletedQuest(const std::string& id);
    // The quest index is rebuilt from the completed set at the next unlock. Whoever takes quests out of the
    // completed set calls it: the index leaves out the quests that were completed when it was built, so
    // those would otherwise never unlock again.
    static void ForgetQuestIndex();

    // ---- Cave quests ----

    static std::vector<CaveQuestState> UnlockNewCaveQuests();
    // Previous "qs" ids are main quests, other previous ids cave quests; the player's (not the cave's) level.
    static bool CanCaveQuestUnlock(const CaveQuestData& data);
    static std::vector<CaveQuestState>& GetAllActiveCaveQuests();
    static CaveQuestState* GetCaveQuestState(const std::string& id);
    static bool IsCaveQuestCompleted(const std::string& id);
    static std::unordered_set<std::string>& GetAllCompleteCaveQuest();
    static std::vector<CaveQuestState> CompleteCaveQuest(const std::string& id);

    // ---- Daily quests ----

    static std::vector<DailyQuestElementState>& GetActiveDailyQuests();
    static DailyQuestState& GetDailyQuestState();
    // Counts the completion and flags today's quests of the id as rewarded.
    static void CompleteDailyQuest(const std::string& id);
    static int GetDailyQuestCompleteCount(const std::string& id);

    // ---- Side quests ----

    // Starts the side-quest line of an island from its side-quest sheet; an island without one keeps what it
    // has. Waits for registration when called before it; such a call runs again at each later initialisation,
    // then only for an island whose line the record lacks.
    static void InitSideQuest(int mapId);
    // Rebuilds the task table from the lines that are not completed (the first task of an id stays).
    static void LoadSideQuestsDict();
    static SideQuestElementState* GetSideQuestElementState(const std::string& id);
    static SideQuestState* GetSideQuestByMap(int mapId);
    // Drops every side-quest line of the island; the task table is rebuilt by LoadSideQuestsDict.
    static void DropSideQuests(int mapId);

    // ---- Achievement counters of the current island ----

    // The counter of (type, id), created when missing (-1 for a building other than "b_01", else 0); none
    // without a current island. Valid until the island's counter list grows.
    static AchievementState* GetAchievement(AchievementType type, const std::string& id);
    static void AddAchievementIfNeeded(AchievementType type, const std::string& id);
    // Indexes the counters of an island read from its file; with duplicates the first record stays indexed
    // and carries the count of the last. Waits for registration when called before it.
    static void LoadAchievementDictionary(std::shared_ptr<MapState> map);

    // Forgets the calls that waited for registration (a new run in the same process, such as a test).
    static void ResetQueuedCalls() { onInitialize_.clear(); }

private:
    static GameData& Data();
    static void IndexAchievements(MapState& map);
    static void StartSideQuest(int mapId);
    static void RandomQuest(MapState& island, std::vector<QuestState>& unlocked);
    static void RemoveFromIndex(const QuestData& row);

    std::unordered_set<std::string> questCompleted_;
    std::unordered_set<std::string> caveQuestCompleted_;
    // Task id -> (line position in the record's side-quest lines, task position in that line).
    std::unordered_map<std::string, std::pair<std::size_t, std::size_t>> sideQuests_;
    // Position = island id - 1.
    std::vector<QuestGroupByMap> questsGroup_;

    static inline std::vector<std::function<void()>> onInitialize_;
};

} // namespace game
