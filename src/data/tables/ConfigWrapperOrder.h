// The orders and the reward boxes of the order boards, by id.
#pragma once

#include "data/records/sheets/OrderData.h"
#include "data/records/sheets/OrderRewardData.h"
#include "data/tables/BaseConfigWrapper.h"
#include "data/tables/SheetTable.h"

#include <string>
#include <vector>

namespace game {

// Holds orders and their rewards in two independent tables that LoadConfig fills together. The
// static getters read the loaded instance, so they can be called without an object but find
// nothing before loading.
class ConfigWrapperOrder : public ConfigWrapperInstance<ConfigWrapperOrder> {
public:
    ConfigWrapperOrder();

    void LoadConfig() override;

    // Null when the table is not loaded.
    static const OrderData* GetOrderData(const std::string& id);
    static const OrderRewardData* GetOrderRewardData(const std::string& id);
    // "<sourceId>_<index>".
    static std::string GetOrderRewardId(const std::string& sourceId, int index);
    // An empty list when the table is not loaded.
    static const std::vector<OrderData>& GetAllOrderData();

private:
    SheetTable<OrderData> orders_;
    SheetTable<OrderRewardData> rewards_;
};

} // namespace game
