// One task of an island's side-quest line.
#pragma once

#include "engine/serial/RecordFields.h"

#include <string>
#include <utility>

namespace game {

// Saves how far one side-quest task has come and whether its reward was received; SideQuestState
// holds these in its quests list.
struct SideQuestElementState {
    std::string id;
    int progress = 0;
    bool hasReceiveReward = false;

    SideQuestElementState() = default;
    // Progress starts at 0 and the reward as not received.
    explicit SideQuestElementState(std::string id_)
        : id(std::move(id_)) {}

    bool operator==(const SideQuestElementState&) const = default;
    ENGINE_FIELDS(SideQuestElementState, id, progress, hasReceiveReward)
};

} // namespace game
