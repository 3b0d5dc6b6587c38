// The quest index of one island: per player level, the ids of its main quests not completed when it was
// built.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace game {

struct QuestGroupByLevel {
    // In sheet order; each id once.
    std::vector<std::string> quests;
};

struct QuestGroupByMap {
    // By level, only the levels the island's quests name: one row with a high level costs one entry.
    std::map<int, QuestGroupByLevel> questsByLevel;
};

} // namespace game
