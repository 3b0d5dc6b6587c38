// The quests: main quests of the islands (with remote replacement rows), daily, cave and side quests.
#pragma once

#include "data/records/sheets/CaveQuestData.h"
#include "data/records/sheets/DailyQuestData.h"
#include "data/records/sheets/QuestData.h"
#include "data/records/sheets/SideQuestMapData.h"
#include "data/tables/BaseConfigWrapper.h"
#include "data/tables/SheetTable.h"

#include <array>
#include <string>
#include <vector>

namespace game {

class ConfigWrapperQuest : public ConfigWrapperInstance<ConfigWrapperQuest> {
public:
    // The islands whose quest sheets "ConfigQuests_<id>" are read, in this order; side-quest lines are
    // read for the same list from its third entry.
    static constexpr std::array<int, 6> QUEST_MAP_IDS{1, 2, 3, 4, 5, 10};

    ConfigWrapperQuest();

    void LoadConfig() override;

    static const QuestData* GetQuestData(const std::string& id);
    // Replaces the row of the same id in the look-up and in the list, in place (the random quest's drawn
    // requirement lives in its row for the run); nothing when the table is not loaded.
    static void ReplaceQuestData(const QuestData& row);
    static const CaveQuestData* GetCaveQuestData(const std::string& id);
    static const DailyQuestData* GetDailyQuestData(const std::string& id);
    // Every main quest, island by island in the order of QUEST_MAP_IDS, each island in sheet order.
    static const std::vector<QuestData>& GetAllQuest();
    static const std::vector<CaveQuestData>& GetAllCaveQuest();
    static const std::vector<DailyQuestData>& GetAllDailyQuest();
    // The first side-quest sheet of the island; none when it has none.
    static const SideQuestMapData* GetSideQuestData(int mapId);

private:
    SheetTable<QuestData> quests_;
    SheetTable<DailyQuestData> dailyQuests_;
    SheetTable<CaveQuestData> caveQuests_;
    std::vector<SideQuestMapData> sideQuests_;
};

} // namespace game
