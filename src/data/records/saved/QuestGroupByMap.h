// The quest index of one island: per player level, the ids of its main quests not completed when it was
// built.
#pragma once

#include <string>
#include <vector>

namespace game {

struct QuestGroupByLevel {
    // In sheet order; each id once.
    std::vector<std::string> quests;
};

struct QuestGroupByMap {
    // Position = level - 1.
    std::vector<QuestGroupByLevel> questsByLevel;
};

} // namespace game
