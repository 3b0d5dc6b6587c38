// The three texts of a ranking event as the back end writes them, read part by part: the score type
// ("label|item,points|..."), the milestones ("score,item,amount|...") and a reward ("item,amount|...").
#pragma once

#include "data/records/saved/CountObject.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

struct MilestoneInfo {
    int score = 0;
    CountObject reward;

    bool operator==(const MilestoneInfo& other) const {
        return score == other.score && reward.id == other.reward.id && reward.count == other.reward.count;
    }
};

// Parts are split on the exact separators; numbers are 32-bit decimal integers with surrounding white space
// allowed, and nothing else is trimmed. A part that does not read (too few fields, an empty item id, a
// number that is not one or does not fit, an amount or points of 0 or less) is skipped and logged with the
// text it came from, so one bad part never takes the rest with it. A milestone's index is its place among
// the parts that read.
class EventTexts {
public:
    static std::vector<CountObject> ReadRewards(std::string_view text);
    static std::vector<MilestoneInfo> ReadMileStones(std::string_view text);
    // Item id to points per unit. Part 0 is a label nobody reads; an item listed twice keeps its first
    // points.
    static std::map<std::string, int> ReadScoreType(std::string_view text);

    // The forms the readers take back.
    static std::string WriteRewards(const std::vector<CountObject>& rewards);
    static std::string WriteMileStones(const std::vector<MilestoneInfo>& mileStones);
    static std::string WriteScoreType(std::string_view label, const std::map<std::string, int>& points);

    // A 32-bit decimal integer with white space around it allowed; none for anything else.
    static std::optional<int> ReadNumber(std::string_view text);
};

} // namespace game
