// A booster row of "ConfigBoosterTime".
#pragma once

#include "engine/serial/RecordFields.h"

#include <string>

namespace game {

// Holds one booster's values as plain data; gemPerOne is a float here, so it can hold a fraction.
struct BoosterTimeData {
    std::string id;
    int time = 0;
    float gemPerOne = 0;
    int unlockLevel = 0;

    bool operator==(const BoosterTimeData&) const = default;
    ENGINE_FIELDS(BoosterTimeData, id, time, gemPerOne, unlockLevel)
};

} // namespace game
