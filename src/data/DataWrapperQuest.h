// Quests in saved state: the per-island achievement counters, the side-quest lines and the completed quests,
// with the calls that wait for the accessor's registration.
#pragma once

#include "data/AchievementType.h"
#include "data/BaseDataWrapper.h"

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
struct MapState;
struct SideQuestElementState;

class DataWrapperQuest : public BaseDataWrapper {
public:
    ~DataWrapperQuest() override;
    // Registers, replays the calls made before registration (in their order, at every initialisation), builds
    // the completed set and the side-quest task table.
    void Initialize(GameData& data) override;
    std::string Name() const override { return "DataWrapperQuest"; }

    static DataWrapperQuest* Instance() { return _instance; }

    // The counter of (type, id) on the current island, created when missing (-1 for a building other than
    // "b_01", else 0); none without a current island. Valid until the island's counter list grows.
    static AchievementState* GetAchievement(AchievementType type, const std::string& id);
    static void AddAchievementIfNeeded(AchievementType type, const std::string& id);
    // Indexes the counters of an island read from its file; with duplicates the first record stays indexed
    // and carries the count of the last. Waits for registration when called before it.
    static void LoadAchievementDictionary(std::shared_ptr<MapState> map);

    // Starts the side-quest line of an island from its side-quest sheet; an island without one keeps what it
    // has. Waits for registration when called before it.
    static void InitSideQuest(int mapId);
    // Rebuilds the task table from the lines that are not completed (the first task of an id stays).
    static void LoadSideQuestsDict();
    static SideQuestElementState* GetSideQuestElementState(const std::string& id);

    // The live set of completed main quests.
    static std::unordered_set<std::string>& GetAllCompleteQuest();
    // True for an empty or blank id.
    static bool IsQuestCompleted(const std::string& id);

    // Forgets the calls that waited for registration (a new run in the same process, such as a test).
    static void ResetQueuedCalls() { onInitialize_.clear(); }

private:
    static GameData& Data();
    static void IndexAchievements(MapState& map);
    static void StartSideQuest(int mapId);

    std::unordered_set<std::string> questCompleted_;
    // Task id -> (line position in the record's side-quest lines, task position in that line).
    std::unordered_map<std::string, std::pair<std::size_t, std::size_t>> sideQuests_;

    static inline DataWrapperQuest* _instance = nullptr;
    static inline std::vector<std::function<void()>> onInitialize_;
};

} // namespace game
