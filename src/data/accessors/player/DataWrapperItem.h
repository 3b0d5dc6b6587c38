// The inventory: item counts held between 0 and 999999, the food places, the count of inventory units, and
// the messages every change sends.
#pragma once

#include "core/container/IMessageHandle.h"
#include "data/accessors/BaseDataWrapper.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace game {

struct CountObject;

class DataWrapperItem : public DataWrapperInstance<DataWrapperItem>, public IMessageHandle {
public:
    static constexpr int MAX_COUNT = 999999;
    static constexpr const char* ENERGY = "ss_000";
    static constexpr const char* GEM = "ss_001";
    static constexpr const char* COIN = "ss_003";
    static constexpr const char* EXP = "ss_999";

    ~DataWrapperItem() override;
    void Initialize(GameData& data) override;
    std::string Name() const override { return "DataWrapperItem"; }
    // On a level-up the energy is refilled to the cap.
    void Handle(const Message& message) override;

    // 0 for an empty id; an id not yet held gets an entry with count 0.
    static int GetItem(const std::string& id);
    static void AddItemToDictIfNeeded(const std::string& id);
    // `isRemove` is only passed on in the message (a cancelled craft's refund). An empty id does nothing, in
    // both AddItem and RemoveItem.
    static void AddItem(const std::string& id, int amount, bool isRemove = false);
    // The caller checks beforehand that the player holds `amount`.
    static void RemoveItem(const std::string& id, int amount);

    static int Energy() { return GetItem(ENERGY); }
    static void SetEnergy(int value);
    static int Gem() { return GetItem(GEM); }
    static void SetGem(int value) { SetCount(GEM, value); }
    static int Coin() { return GetItem(COIN); }
    static void SetCoin(int value) { SetCount(COIN, value); }

    // Units of materials and tools held, foods excluded; compared with the inventory's room.
    static int InventoryCount() { return inventoryCount_; }
    static void SetInventoryCount(int value) { inventoryCount_ = value; }
    static int FoodCount();
    static int GetInventoryQuantity();
    static void AddFood(const std::string& foodId);
    static void ConsumeFood(const std::string& foodId);
    // The live food list, first trimmed to the food places.
    static std::vector<std::string>& GetAllFoodInInventory();

    // Materials and tools that are not foods count as inventory units.
    static bool CountsAsInventory(const std::string& id);

private:
    static GameData& Data();
    static CountObject& Entry(const std::string& id);
    static void SetCount(const std::string& id, int value);
    static int Clamp(long long count);

    // Item id -> position in the record's inventory list (the list only grows, so positions stay valid).
    std::unordered_map<std::string, std::size_t> inventory_;

    static inline int inventoryCount_ = 0;
};

} // namespace game
