// The inventory accessor.
#include "data/accessors/player/DataWrapperItem.h"

#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/Message.h"
#include "core/container/MessageManager.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperStorage.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/saved/AchievementType.h"
#include "data/records/saved/GameData.h"
#include "data/save/DataController.h"
#include "data/tables/ConfigWrapperDecoration.h"
#include "data/tables/ConfigWrapperItem.h"
#include "engine/base/Log.h"

#include <algorithm>

namespace game {

// Keeps item counts in the saved inventory list and finds them through an index from id to
// position, built by Initialize; entries of that list must therefore not be erased or reordered.
// AddItem and RemoveItem hand decorations to the storage accessor; for other items they update the
// clamped count, the food list or unit total and the achievement counter, then send messages.
// SetEnergy and SetCount turn a wanted value into a difference and take the same path. The
// destructor ends the level-up subscription, so the bus keeps no pointer to a destroyed object.
DataWrapperItem::~DataWrapperItem() {
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->RemoveSubscriber(ZelMessageType::OnLevelUp, this);
}

GameData& DataWrapperItem::Data() {
    return RecordOf(Instance(), "DataWrapperItem");
}

void DataWrapperItem::Initialize(GameData& data) {
    DataWrapperInstance::Initialize(data);
    // Positions belong to one particular list, so a new record must not meet the old index.
    inventory_.clear();
    // The first entry of an id is the one changes go to; a later duplicate with a larger count lends it its
    // count. Duplicates stay in the list as they are.
    for (std::size_t i = 0; i < data.inventory.size(); ++i) {
        const CountObject& entry = data.inventory[i];
        // emplace leaves an id that is already present alone, so the index stays on its first
        // entry. Counts of 3, 8 and 5 for one id leave 8 in the first entry; they are not summed.
        auto [it, added] = inventory_.emplace(entry.id, i);
        if (!added && entry.count > data.inventory[it->second].count)
            data.inventory[it->second].count = entry.count;
    }
    // Needs the finished index, because the quantity is summed over it.
    inventoryCount_ = GetInventoryQuantity();
    if (auto* bus = ManagerContainer::FindManager<MessageManager>()) {
        // Repeated initialisation leaves one subscription.
        bus->RemoveSubscriber(ZelMessageType::OnLevelUp, this);
        bus->AddSubscriber(ZelMessageType::OnLevelUp, this);
    }
}

void DataWrapperItem::Handle(const Message& message) {
    // Energy above the cap is not cut: with a cap of 1000, 400 becomes 1000 and 1200 stays 1200.
    if (message.type == ZelMessageType::OnLevelUp)
        SetEnergy(std::max(Energy(), DataWrapperInfo::MaxEnergy()));
}

int DataWrapperItem::Clamp(long long count) {
    // Clamping comes before the narrowing, and callers add in long long so that the sum itself
    // cannot overflow: 999990 + 20 gives 999999, and 5 - 8 gives 0.
    return static_cast<int>(std::clamp<long long>(count, 0, MAX_COUNT));
}

void DataWrapperItem::AddItemToDictIfNeeded(const std::string& id) {
    if (id.empty()) return;
    GameData& data = Data();
    // Without a live instance there is no index to extend; Entry then searches the list itself.
    if (Instance() == nullptr) return;
    auto& index = Instance()->inventory_;
    if (index.contains(id)) return;
    data.inventory.emplace_back(id, 0);
    // The index is extended after the append, so the new entry's position is size - 1.
    index.emplace(id, data.inventory.size() - 1);
}

// Registers the id if needed, then goes by the index, and falls back to a search of the list. The
// reference points into a vector, so it must not be kept across a call that may add another entry.
CountObject& DataWrapperItem::Entry(const std::string& id) {
    AddItemToDictIfNeeded(id);
    GameData& data = Data();
    if (Instance() != nullptr) {
        auto it = Instance()->inventory_.find(id);
        // A position beyond the end of the list is not used; the search below takes over.
        if (it != Instance()->inventory_.end() && it->second < data.inventory.size()) {
            return data.inventory[it->second];
        }
    }
    // Not registered: the detached record's list, looked up by id.
    auto it = std::find_if(data.inventory.begin(), data.inventory.end(),
                           [&](const CountObject& c) { return c.id == id; });
    if (it != data.inventory.end()) return *it;
    return data.inventory.emplace_back(id, 0);
}

int DataWrapperItem::GetItem(const std::string& id) {
    // Entry would create an item for the empty id, so it is turned away first.
    if (id.empty()) return 0;
    return Entry(id).count;
}

bool DataWrapperItem::CountsAsInventory(const std::string& id) {
    // Foods are tools too, but they sit on the eating table, not in the storage room.
    if (ConfigWrapperItem::IsFood(id)) return false;
    return ConfigWrapperItem::IsInventoryItem(id);
}

void DataWrapperItem::AddItem(const std::string& id, int amount, bool isRemove) {
    // No item has an empty id: a sheet row without its reward member reaches here with "", which must not
    // become an inventory entry saved in data.dat, count an achievement or announce anything.
    if (id.empty()) return;
    // Decorations end here: they get no inventory entry, no clamping and no achievement count.
    if (ConfigWrapperDecoration::IsStorageObject(id)) {
        DataWrapperStorage::AddObjectToStorage(id, amount);
        Send(Message::Of<ZelMessageType::OnDecorToStorage>({id}));
        return;
    }
    CountObject& entry = Entry(id);
    entry.count = Clamp(static_cast<long long>(entry.count) + amount);
    if (ConfigWrapperItem::IsFood(id)) {
        auto& foods = Data().foods;
        // A negative limit converted to an unsigned size would become a huge number of places,
        // hence the max with 0.
        const auto places = static_cast<std::size_t>(std::max(0, DataWrapperInfo::MaxFood()));
        // Only free places are filled, while the count above took the full amount: with 2 places
        // and 1 taken, adding 3 raises the count by 3 and the list by 1.
        for (int i = 0; i < amount && foods.size() < places; ++i)
            foods.push_back(id);
    } else if (ConfigWrapperItem::IsInventoryItem(id)) {
        inventoryCount_ += amount;
    }
    if (AchievementState* counter = DataWrapperQuest::GetAchievement(AchievementType::ReceiveItem, id)) {
        counter->count += amount;
    }
    // Sent after the count, the foods and the achievement are updated, so a subscriber reads the
    // finished state.
    Send(Message::Of<ZelMessageType::OnReceiveItem>({id, amount, isRemove}));
    Send(Message::Of<ZelMessageType::OnDataChange>());
}

void DataWrapperItem::RemoveItem(const std::string& id, int amount) {
    if (id.empty()) return; // as in AddItem
    if (ConfigWrapperDecoration::IsStorageObject(id)) {
        DataWrapperStorage::RemoveObjectFromStorage(id, amount);
        return;
    }
    CountObject& entry = Entry(id);
    entry.count = Clamp(static_cast<long long>(entry.count) - amount);
    if (ConfigWrapperItem::IsFood(id)) {
        auto& foods = Data().foods;
        for (int i = 0; i < amount; ++i) {
            auto it = std::find(foods.begin(), foods.end(), id);
            // The count can exceed the places the food occupies, so running out of entries is
            // normal and ends the loop.
            if (it == foods.end()) break;
            foods.erase(it);
        }
    } else if (ConfigWrapperItem::IsInventoryItem(id)) {
        inventoryCount_ -= amount;
    }
    // Consumption has its own counter; the one for received items is not lowered.
    if (AchievementState* counter = DataWrapperQuest::GetAchievement(AchievementType::ConsumeItem, id)) {
        counter->count += amount;
    }
    Send(Message::Of<ZelMessageType::OnConsumeItem>({id, amount}));
    Send(Message::Of<ZelMessageType::OnDataChange>());
}

void DataWrapperItem::SetEnergy(int value) {
    // At or above the cap regeneration restarts from now.
    auto restartAtCap = [] {
        if (Energy() >= DataWrapperInfo::MaxEnergy()) {
            Data().energyAddTimeStamp = TimeManager::UnixTimeNow();
            DataWrapperInfo::SetEnergyCoolDown(DataController::ENERGY_INTERVAL);
        }
    };
    // Covers energy that is at the cap before the change: spending 1000 down to 990 starts the
    // interval now, not at an old time stamp.
    restartAtCap();
    const int current = Energy();
    // An equal value also goes this way with an amount of 0: the count stays, but the messages are
    // sent.
    if (current >= value) {
        RemoveItem(ENERGY, current - value);
        return;
    }
    AddItem(ENERGY, value - current, false);
    // Covers energy that reaches the cap through this addition, such as 950 to 1000. The removal
    // branch needs no second check, since energy still at the cap afterwards was there before.
    restartAtCap();
}

void DataWrapperItem::SetCount(const std::string& id, int value) {
    const int current = GetItem(id);
    if (value > current) {
        AddItem(id, value - current, false);
    } else {
        RemoveItem(id, current - value);
    }
}

int DataWrapperItem::FoodCount() {
    return static_cast<int>(Data().foods.size());
}

int DataWrapperItem::GetInventoryQuantity() {
    GameData& data = Data();
    // Summed wide because 2148 entries at the maximum count already exceed an int.
    long long sum = 0;
    if (Instance() != nullptr) {
        // Walking the index instead of the list counts an id once even when the saved list holds
        // duplicates.
        for (const auto& [id, position] : Instance()->inventory_) {
            if (position < data.inventory.size() && CountsAsInventory(id))
                sum += data.inventory[position].count;
        }
    }
    return static_cast<int>(std::clamp<long long>(sum, INT32_MIN, INT32_MAX));
}

void DataWrapperItem::AddFood(const std::string& foodId) {
    // Appends without regard to the food places and leaves the item count alone;
    // GetAllFoodInInventory trims any surplus.
    Data().foods.push_back(foodId);
}

void DataWrapperItem::ConsumeFood(const std::string& foodId) {
    auto& foods = Data().foods;
    auto it = std::find(foods.begin(), foods.end(), foodId);
    // One entry goes even if the food is listed several times; an unlisted food changes nothing.
    if (it != foods.end()) foods.erase(it);
}

std::vector<std::string>& DataWrapperItem::GetAllFoodInInventory() {
    auto& foods = Data().foods;
    const auto places = static_cast<std::size_t>(std::max(0, DataWrapperInfo::MaxFood()));
    // The earliest foods stay: with 2 places and the list A, B, C, D, first C goes and then D.
    while (foods.size() > places) {
        engine::Log::Error("Remove food");
        // The surplus entry's unit goes with it, without a message.
        CountObject& entry = Entry(foods[places]);
        entry.count = Clamp(static_cast<long long>(entry.count) - 1);
        // Erased last, because the id handed to Entry is a reference into this list.
        foods.erase(foods.begin() + static_cast<std::ptrdiff_t>(places));
    }
    return foods;
}

} // namespace game
