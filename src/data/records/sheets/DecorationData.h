// A decoration row of "ConfigDecorations": price, how many may stand, and its timed reward.
#pragma once

#include "data/records/saved/CountObject.h"
#include "engine/serial/RecordFields.h"

#include <string>

namespace game {

struct DecorationData {
    std::string id;
    CountObject cost;
    int unlockLevel = 0;
    int maxQuantity = 0;
    CountObject reward;
    int cooldown = 0;
    int maxCharge = 0;

    bool operator==(const DecorationData&) const = default;
    ENGINE_FIELDS(DecorationData, id, cost, unlockLevel, maxQuantity, reward, cooldown, maxCharge)
};

} // namespace game
