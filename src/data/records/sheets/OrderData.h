// An order row of "ConfigOrders": its class, what it asks for and its experience.
#pragma once

#include "data/records/saved/CountObject.h"
#include "engine/serial/RecordFields.h"

#include <string>

namespace game {

struct OrderData {
    std::string id;
    int level = 0; // order class
    CountObject requirement;
    int exp = 0;

    bool operator==(const OrderData&) const = default;
    ENGINE_FIELDS(OrderData, id, level, requirement, exp)
};

} // namespace game
