// Order boards of the island being played: renewal by order class, the first fill, replacement, completion.
#pragma once

#include "data/accessors/BaseDataWrapper.h"

#include <string>
#include <vector>

namespace game {

struct OrderData;
struct OrderSourceState;
struct OrderState;

// Static operations only; never registered.
class DataWrapperOrder : public BaseDataWrapper {
public:
    // The class a first fill draws from (order rows of this sheet level).
    static constexpr int FIRST_FILL_LEVEL = 5;

    std::string Name() const override { return "DataWrapperOrder"; }

    // None for a source never renewed. States are valid until the island's order lists change.
    static OrderSourceState* GetOrderSource(const std::string& sourceId);
    // The live order list; an empty one (logged) for a source that does not exist.
    static std::vector<OrderState>& GetAllOrdersOfSource(const std::string& sourceId);
    static OrderState* GetOrder(const std::string& sourceId, int orderIndex);
    static void CompleteOrder(const std::string& sourceId, int orderIndex);

    // Rows whose requirement item the player's level has unlocked, in sheet order.
    static std::vector<const OrderData*> GetUnlockOrders();
    // One row drawn uniformly; none from an empty list.
    static const OrderData* GetRandomOrder(const std::vector<const OrderData*>& orders);

    // New orders for the source: orderClass[i] of them from the rows of level i + 1, avoiding items already
    // asked for by earlier classes while enough rows allow it; ordered by level and numbered from 0. The
    // player is no longer on the first fill afterwards.
    static void RenewOrderSource(const std::string& sourceId, const std::vector<int>& orderClass);
    // Every unlocked row of the first-fill level, in sheet order.
    static void RenewOrderSourceFirstTime(const std::string& sourceId);
    // Replaces one order by an unlocked row of the same level that the source does not show; the order keeps
    // its index and waits for its refresh from now. Unchanged when no row qualifies.
    static void ResetOrder(const std::string& sourceId, int orderIndex);

private:
    static OrderSourceState* PrepareSource(const std::string& sourceId);
    static void SortAndNumber(OrderSourceState& source);
};

} // namespace game
