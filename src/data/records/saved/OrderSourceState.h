// One order board: its orders, the reward boxes taken in the current cycle, and when the cycle began.
#pragma once

#include "data/records/saved/OrderState.h"
#include "engine/serial/RecordFields.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace game {

struct OrderSourceState {
    std::string sourceId;
    std::vector<OrderState> orders;
    std::vector<std::string> claimed;
    int initTimeStamp = 0;

    OrderSourceState() = default;
    OrderSourceState(std::string sourceId_, std::vector<OrderState> orders_)
        : sourceId(std::move(sourceId_))
        , orders(std::move(orders_)) {}

    int CompleteCount() const {
        return static_cast<int>(
            std::count_if(orders.begin(), orders.end(), [](const OrderState& o) { return o.isCompleted; }));
    }

    bool operator==(const OrderSourceState&) const = default;
    ENGINE_FIELDS(OrderSourceState, sourceId, orders, claimed, initTimeStamp)
};

} // namespace game
