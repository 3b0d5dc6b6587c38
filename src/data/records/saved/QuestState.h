// An active main quest of an island; hasPlayDialog is true once its dialog played (at once when it has none).
#pragma once

#include "data/records/sheets/QuestData.h"
#include "engine/serial/RecordFields.h"

#include <string>

namespace game {

struct QuestState {
    int mapId = 0;
    std::string id;
    int progress = 0;
    bool hasPlayDialog = false;
    bool isCompleted = false;
    bool hasLog = false;
    int spawnTimestamp = 0;

    QuestState() = default;
    // `now` is the game clock's moment at which the quest becomes active.
    QuestState(const QuestData& quest, int now)
        : mapId(quest.mapId)
        , id(quest.id)
        , hasPlayDialog(quest.dialogId.empty())
        , spawnTimestamp(now) {}

    // Quests are the same quest when their ids are.
    bool Equals(const QuestState& other) const { return id == other.id; }

    bool operator==(const QuestState&) const = default;
    ENGINE_FIELDS(QuestState, mapId, id, progress, hasPlayDialog, isCompleted, hasLog, spawnTimestamp)
};

} // namespace game
