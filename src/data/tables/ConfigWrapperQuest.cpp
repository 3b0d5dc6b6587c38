// The quest table: the islands' sheets with their remote replacements, and the side-quest lines.
#include "data/tables/ConfigWrapperQuest.h"

#include "core/json/JsonHelper.h"
#include "data/tables/SheetTexts.h"
#include "engine/base/Log.h"
#include "engine/serial/JsonRecord.h"

#include <unordered_map>

namespace game {

namespace {

// Joins the islands' quest sheets into one list, swapping in remote rows by id on the way, and
// loads it, the daily quests and the cave quests into tables keyed by id. Side-quest sheets stay
// in a plain list, searched by island. A remote or side-quest text that does not parse is logged
// and skipped, so the rest still loads. After loading, ReplaceQuestData can change a main quest.
const std::vector<QuestData> kNoQuests;
const std::vector<CaveQuestData> kNoCaveQuests;
const std::vector<DailyQuestData> kNoDailyQuests;

// The remote rows by id; a text that does not read replaces nothing.
std::unordered_map<std::string, QuestData> RemoteQuests() {
    std::unordered_map<std::string, QuestData> byId;
    std::string error;
    auto rows = JsonHelper::ArrayFromJson<QuestData>(SheetTexts::GetRemoteQuestData(), &error);
    if (!rows) {
        engine::Log::Error("remote_quest_data does not read as quest rows and replaces nothing: " + error);
        return byId;
    }
    // Of two remote rows with one id the first stays. Moving the row in the same call is sound
    // because the map builds the key, a copy of row.id, before the value.
    for (QuestData& row : *rows)
        byId.emplace(row.id, std::move(row));
    return byId;
}

} // namespace

ConfigWrapperQuest::ConfigWrapperQuest()
    : quests_([](const QuestData& row) { return row.id; })
    , dailyQuests_([](const DailyQuestData& row) { return row.id; })
    , caveQuests_([](const CaveQuestData& row) { return row.id; }) {}

void ConfigWrapperQuest::LoadConfig() {
    StoreInstance();
    auto daily = SheetTexts::GetConfigData<DailyQuestData>("ConfigDailyQuests");
    auto cave = SheetTexts::GetConfigData<CaveQuestData>("ConfigCaveQuests");
    // Read before the islands, because each sheet row below is checked against it.
    auto remote = RemoteQuests();

    std::vector<QuestData> quests;
    for (int mapId : QUEST_MAP_IDS) {
        auto rows = SheetTexts::GetConfigData<QuestData>("ConfigQuests_" + std::to_string(mapId));
        // An island without a readable sheet adds no quests, and the other islands still load.
        if (!rows) continue;
        for (QuestData& row : *rows) {
            // A remote row only takes the place of a sheet row; it never adds a quest.
            auto replacement = remote.find(row.id);
            // The remote row is copied and not moved, so it stays whole if the same id turns up
            // again in a later row.
            quests.push_back(replacement != remote.end() ? replacement->second : std::move(row));
        }
    }

    sideQuests_.clear();
    // Index 2 is the third entry, so side quests are read for islands 3, 4, 5 and 10.
    for (std::size_t i = 2; i < QUEST_MAP_IDS.size(); ++i) {
        int mapId = QUEST_MAP_IDS[i];
        auto text = SheetTexts::GetSideQuestData(mapId);
        // No text, or an empty one, means no side quests and is not logged; only a text that fails
        // to parse is.
        if (!text || text->empty()) continue;
        std::string error;
        auto line = engine::JsonRecord::FromJson<SideQuestMapData>(*text, &error);
        if (!line) {
            engine::Log::Error("side_quest_" + std::to_string(mapId) +
                               " does not read as a side-quest sheet: " + error);
            continue;
        }
        sideQuests_.push_back(std::move(*line));
    }

    quests_.Load(std::move(quests));
    dailyQuests_.Load(std::move(daily));
    caveQuests_.Load(std::move(cave));
}

const QuestData* ConfigWrapperQuest::GetQuestData(const std::string& id) {
    return IfLoaded([&](const auto& table) { return table.quests_.Find(id); }, nullptr);
}

void ConfigWrapperQuest::ReplaceQuestData(const QuestData& row) {
    // Uses Instance because Override changes the table, and wraps the row in a list because
    // Override takes several. Daily and cave quests are not touched.
    if (auto* self = Instance()) self->quests_.Override({row});
}

const CaveQuestData* ConfigWrapperQuest::GetCaveQuestData(const std::string& id) {
    return IfLoaded([&](const auto& table) { return table.caveQuests_.Find(id); }, nullptr);
}

const DailyQuestData* ConfigWrapperQuest::GetDailyQuestData(const std::string& id) {
    return IfLoaded([&](const auto& table) { return table.dailyQuests_.Find(id); }, nullptr);
}

const std::vector<QuestData>& ConfigWrapperQuest::GetAllQuest() {
    return IfLoaded([](const auto& table) -> decltype(auto) { return table.quests_.All(); }, kNoQuests);
}

const std::vector<CaveQuestData>& ConfigWrapperQuest::GetAllCaveQuest() {
    return IfLoaded([](const auto& table) -> decltype(auto) { return table.caveQuests_.All(); },
                    kNoCaveQuests);
}

const std::vector<DailyQuestData>& ConfigWrapperQuest::GetAllDailyQuest() {
    return IfLoaded([](const auto& table) -> decltype(auto) { return table.dailyQuests_.All(); },
                    kNoDailyQuests);
}

const SideQuestMapData* ConfigWrapperQuest::GetSideQuestData(int mapId) {
    auto* self = Instance();
    if (!self) return nullptr;
    for (const SideQuestMapData& line : self->sideQuests_) {
        // The id compared is the one written in the sheet itself, not the one its text was
        // requested under.
        if (line.mapId == mapId) return &line;
    }
    return nullptr;
}

} // namespace game
