// One active cave quest; hasLog marks that its start was reported.
#pragma once

#include "engine/serial/RecordFields.h"

#include <string>
#include <utility>

namespace game {

struct CaveQuestState {
    std::string id;
    int progress = 0;
    bool isCompleted = false;
    bool hasLog = false;

    CaveQuestState() = default;
    explicit CaveQuestState(std::string id_)
        : id(std::move(id_)) {}

    bool operator==(const CaveQuestState&) const = default;
    ENGINE_FIELDS(CaveQuestState, id, progress, isCompleted, hasLog)
};

} // namespace game
