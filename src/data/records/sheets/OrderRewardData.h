// A reward box of an order board, a row of "ConfigOrderRewards" keyed "<source id>_<index>".
#pragma once

#include "data/records/saved/CountObject.h"
#include "engine/serial/RecordFields.h"

#include <string>
#include <vector>

namespace game {

struct OrderRewardData {
    std::string id;
    int exp = 0;
    std::vector<CountObject> rewards;

    bool operator==(const OrderRewardData&) const = default;
    ENGINE_FIELDS(OrderRewardData, id, exp, rewards)
};

} // namespace game
