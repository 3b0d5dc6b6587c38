// The order table.
#include "data/tables/ConfigWrapperOrder.h"

#include "data/tables/SheetTexts.h"

namespace game {

namespace {
// Loads orders and order rewards into two tables, each keyed by its own row id, and answers the
// static look-ups from them. Without a loaded table these give null or this empty list, which is
// returned by reference and so needs static storage.
const std::vector<OrderData> kNoRows;
}

ConfigWrapperOrder::ConfigWrapperOrder()
    : orders_([](const OrderData& row) { return row.id; })
    , rewards_([](const OrderRewardData& row) { return row.id; }) {}

void ConfigWrapperOrder::LoadConfig() {
    StoreInstance();
    orders_.Load(SheetTexts::GetConfigData<OrderData>("ConfigOrders"));
    rewards_.Load(SheetTexts::GetConfigData<OrderRewardData>("ConfigOrderRewards"));
}

const OrderData* ConfigWrapperOrder::GetOrderData(const std::string& id) {
    return IfLoaded([&](const auto& table) { return table.orders_.Find(id); }, nullptr);
}

const OrderRewardData* ConfigWrapperOrder::GetOrderRewardData(const std::string& id) {
    return IfLoaded([&](const auto& table) { return table.rewards_.Find(id); }, nullptr);
}

std::string ConfigWrapperOrder::GetOrderRewardId(const std::string& sourceId, int index) {
    // Joins text only and reads no table: o_3 with index 2 gives o_3_2, whether or not a row has
    // that id.
    return sourceId + "_" + std::to_string(index);
}

const std::vector<OrderData>& ConfigWrapperOrder::GetAllOrderData() {
    return IfLoaded([](const auto& table) -> decltype(auto) { return table.orders_.All(); }, kNoRows);
}

} // namespace game
