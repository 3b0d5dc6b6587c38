// One order on a board; timeStampRefresh is non-zero while the slot waits for a new order.
#pragma once

#include "data/records/saved/CountObject.h"
#include "engine/serial/RecordFields.h"

#include <string>
#include <utility>

namespace game {

struct OrderState {
    int index = 0;
    std::string id;
    CountObject requirement;
    int timeStampRefresh = 0;
    bool isCompleted = false;

    OrderState() = default;
    OrderState(std::string id_, CountObject requirement_)
        : id(std::move(id_))
        , requirement(std::move(requirement_)) {}

    bool IsRefreshing() const { return timeStampRefresh != 0; }

    bool operator==(const OrderState&) const = default;
    ENGINE_FIELDS(OrderState, index, id, requirement, timeStampRefresh, isCompleted)
};

} // namespace game
