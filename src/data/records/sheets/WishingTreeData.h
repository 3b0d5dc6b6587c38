// The wishing-tree settings ("wishing_tree", else "Config/ConfigWishingTree").
#pragma once

#include "data/records/saved/CountObject.h"
#include "engine/serial/RecordFields.h"

#include <string>
#include <vector>

namespace game {

// Holds the settings as plain values, with the numbers at zero and both lists empty until
// something fills them.
struct WishingTreeData {
    std::vector<std::string> items;
    int time = 0;
    int freeDayTimes = 0;
    int adsDayTimes = 0;
    int timeReset = 0;
    std::vector<CountObject> rewards;

    // Repeats the member names, so renaming or removing one means editing this list too.
    ENGINE_FIELDS(WishingTreeData, items, time, freeDayTimes, adsDayTimes, timeReset, rewards)
};

} // namespace game
