// The order accessor.
#include "data/accessors/progress/DataWrapperOrder.h"

#include "core/clock/TimeManager.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/records/saved/MapState.h"
#include "data/save/PlayerPrefController.h"
#include "data/tables/ConfigWrapperItem.h"
#include "data/tables/ConfigWrapperOrder.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

#include <algorithm>
#include <unordered_set>

namespace game {

namespace {

// The level that unlocks an item an order asks for: the item sheet's unlock level for tools, materials
// and special items (0 for such an item without a row, as the sheet look-up answers), 0 for every other
// kind. An order row must never leave every board for good because its item's row is missing.
int UnlockLevelOf(const std::string& itemId) {
    if (itemId.starts_with("t_") || itemId.starts_with("m_") || itemId.starts_with("s_"))
        return ConfigWrapperItem::GetItemUnlockLevel(itemId);
    return 0;
}

// Compares row ids, not requirement items, so two different rows that ask for the same item may
// both stand on the board. Completed orders stay in the list and still count as shown.
bool Shows(const OrderSourceState& source, const std::string& id) {
    return std::any_of(source.orders.begin(), source.orders.end(),
                       [&](const OrderState& o) { return o.id == id; });
}

// Only the id and the requirement come from the row. The index is given later by SortAndNumber,
// once the whole list is drawn.
OrderState NewOrder(const OrderData& row) {
    return OrderState(row.id, row.requirement);
}

} // namespace

// The result points into the island's source vector. PrepareSource may append to that vector,
// which can move every element, so a pointer kept across a renewal may be stale.
OrderSourceState* DataWrapperOrder::GetOrderSource(const std::string& sourceId) {
    MapState* map = CurrentIsland("DataWrapperOrder", "order source " + sourceId + " is not found");
    if (map == nullptr) return nullptr;
    auto& list = map->orderSources;
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const OrderSourceState& s) { return s.sourceId == sourceId; });
    return it != list.end() ? &*it : nullptr;
}

std::vector<OrderState>& DataWrapperOrder::GetAllOrdersOfSource(const std::string& sourceId) {
    if (OrderSourceState* source = GetOrderSource(sourceId)) return source->orders;
    engine::Log::Error("GetAllOrdersOfSource: order source " + sourceId + " does not exist on this island");
    // One static list serves every failed look-up. It is emptied each time so that orders a caller
    // pushed into it do not show up for the next one.
    static std::vector<OrderState> none;
    none.clear();
    return none;
}

OrderState* DataWrapperOrder::GetOrder(const std::string& sourceId, int orderIndex) {
    OrderSourceState* source = GetOrderSource(sourceId);
    if (source == nullptr) return nullptr;
    // Matches the stored index, not the position. SortAndNumber makes the two equal, and
    // ResetOrder keeps them so by writing in place.
    auto it = std::find_if(source->orders.begin(), source->orders.end(),
                           [&](const OrderState& o) { return o.index == orderIndex; });
    return it != source->orders.end() ? &*it : nullptr;
}

void DataWrapperOrder::CompleteOrder(const std::string& sourceId, int orderIndex) {
    // Only the flag changes. The order keeps its place until ResetOrder replaces it or the source
    // is renewed; an unknown order is ignored without a log entry.
    if (OrderState* order = GetOrder(sourceId, orderIndex)) order->isCompleted = true;
}

std::vector<const OrderData*> DataWrapperOrder::GetUnlockOrders() {
    const int level = DataWrapperInfo::Level();
    std::vector<const OrderData*> rows;
    for (const OrderData& row : ConfigWrapperOrder::GetAllOrderData()) {
        // The bound is inclusive: an item unlocked at level 5 is available to a player of level 5.
        if (level >= UnlockLevelOf(row.requirement.id)) rows.push_back(&row);
    }
    return rows;
}

const OrderData* DataWrapperOrder::GetRandomOrder(const std::vector<const OrderData*>& orders) {
    if (orders.empty()) return nullptr;
    // Relies on Range excluding its upper bound: for three rows the call is Range(0, 3) and must
    // yield 0, 1 or 2.
    return orders[static_cast<std::size_t>(
        engine::Random::Instance().Range(0, static_cast<int32_t>(orders.size())))];
}

OrderSourceState* DataWrapperOrder::PrepareSource(const std::string& sourceId) {
    MapState* map = CurrentIsland("DataWrapperOrder", "order source " + sourceId + " is not renewed");
    if (map == nullptr) return nullptr;
    OrderSourceState* source = GetOrderSource(sourceId);
    // A source is created on its first renewal. Later renewals reuse the same entry, so a source
    // id appears once per island.
    if (source == nullptr) source = &map->orderSources.emplace_back(sourceId, std::vector<OrderState>{});
    source->initTimeStamp = TimeManager::UnixTimeNow();
    source->claimed.clear();
    source->orders.clear();
    return source;
}

void DataWrapperOrder::SortAndNumber(OrderSourceState& source) {
    auto levelOf = [](const OrderState& order) {
        const OrderData* row = ConfigWrapperOrder::GetOrderData(order.id);
        // An order whose row has left the sheet sorts as level 0, ahead of the rows with a
        // positive level.
        return row != nullptr ? row->level : 0;
    };
    // Stable, so orders of one level keep the sequence in which they were added. Levels 2, 1, 2
    // become 1, 2, 2 with the two level-2 orders unswapped, then get the indexes 0, 1, 2.
    std::stable_sort(source.orders.begin(), source.orders.end(),
                     [&](const OrderState& a, const OrderState& b) { return levelOf(a) < levelOf(b); });
    for (std::size_t i = 0; i < source.orders.size(); ++i)
        source.orders[i].index = static_cast<int>(i);
}

void DataWrapperOrder::RenewOrderSource(const std::string& sourceId, const std::vector<int>& orderClass) {
    OrderSourceState* source = PrepareSource(sourceId);
    if (source == nullptr) return;
    const std::vector<const OrderData*> unlocked = GetUnlockOrders();
    std::unordered_set<std::string> used;
    for (std::size_t i = 0; i < orderClass.size(); ++i) {
        // The position in orderClass sets the level: {2, 0, 1} asks for two orders of level 1,
        // none of level 2 and one of level 3.
        const int level = static_cast<int>(i) + 1;
        const int wanted = orderClass[i];
        std::vector<const OrderData*> classList;
        for (const OrderData* row : unlocked) {
            if (row->level == level && !Shows(*source, row->id)) classList.push_back(row);
        }
        // Items asked for by earlier classes are avoided only while enough rows remain without them.
        std::vector<const OrderData*> fresh;
        std::copy_if(classList.begin(), classList.end(), std::back_inserter(fresh),
                     [&](const OrderData* row) { return !used.contains(row->requirement.id); });
        // The choice is all or nothing. With three wanted and two fresh rows out of five, the draw
        // runs over all five; with three fresh rows it runs over those three only. Rows drawn
        // within this class do not narrow the list by item, so one class can ask for the same item
        // twice.
        std::vector<const OrderData*> list = static_cast<int>(fresh.size()) < wanted ? classList : fresh;
        // A class with too few rows gives a shorter board: three wanted from two rows yields two
        // orders.
        for (int n = 0; n < wanted && !list.empty(); ++n) {
            const OrderData* row = GetRandomOrder(list);
            source->orders.push_back(NewOrder(*row));
            used.insert(row->requirement.id);
            const std::string drawn = row->id;
            // Erasing by id rather than by pointer also drops a second row with the same id, so
            // one class cannot draw an id twice.
            std::erase_if(list, [&](const OrderData* r) { return r->id == drawn; });
        }
    }
    SortAndNumber(*source);
    // Reached only after the board was really filled; without a current island the method has
    // returned and the flag keeps its value.
    PlayerPrefController::SetIsFirstOrderSources("false");
}

void DataWrapperOrder::RenewOrderSourceFirstTime(const std::string& sourceId) {
    OrderSourceState* source = PrepareSource(sourceId);
    if (source == nullptr) return;
    for (const OrderData* row : GetUnlockOrders()) {
        // No draw and no count: each row that matches is taken. The first-fill flag is not touched
        // here, only by RenewOrderSource.
        if (row->level == FIRST_FILL_LEVEL) source->orders.push_back(NewOrder(*row));
    }
    SortAndNumber(*source);
}

void DataWrapperOrder::ResetOrder(const std::string& sourceId, int orderIndex) {
    OrderSourceState* source = GetOrderSource(sourceId);
    OrderState* order = GetOrder(sourceId, orderIndex);
    if (source == nullptr || order == nullptr) {
        engine::Log::Error("ResetOrder: order " + std::to_string(orderIndex) + " of source " + sourceId +
                           " does not exist");
        return;
    }
    // The level comes from the order's present row, and the replacement must share it, or the
    // board would no longer be sorted by level.
    const OrderData* current = ConfigWrapperOrder::GetOrderData(order->id);
    if (current == nullptr) {
        engine::Log::Error("ResetOrder: order " + order->id + " has no row; it is left as it is");
        return;
    }
    std::vector<const OrderData*> candidates;
    for (const OrderData* row : GetUnlockOrders()) {
        // The order being replaced is still on the board, so Shows rejects its own row as well and
        // the replacement is always a different one.
        if (row->level == current->level && !Shows(*source, row->id)) candidates.push_back(row);
    }
    const OrderData* row = GetRandomOrder(candidates);
    // With no candidate, the completed flag and the refresh time stay as they were too.
    if (row == nullptr) return;
    order->id = row->id;
    order->requirement = row->requirement;
    order->isCompleted = false;
    order->timeStampRefresh = TimeManager::UnixTimeNow();
}

} // namespace game
