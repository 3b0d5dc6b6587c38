// The flying icons of a granted purchase. The icons and the gem shop stand above the purchases: the island's
// interface fills these lookups when it is built, and a purchase granted while they are empty flies nothing
// (the goods are in the saved state before any icon leaves).
#pragma once

#include "data/records/saved/CountObject.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class PurchaseIcons {
public:
    // `amount` icons of the item from `from` to the gem shop's gem icon, each flight lasting `duration`;
    // nothing while the shop is not open.
    using ToShop =
        std::function<void(const std::string& itemId, int amount, engine::GameObject* from, float duration)>;
    // The items' icons from `from` to their HUD counters, all at once.
    using ToCounters = std::function<void(const std::vector<CountObject>& items, engine::GameObject* from)>;

    static void FlyToShop(const std::string& itemId, int amount, engine::GameObject* from, float duration) {
        if (toShop_) toShop_(itemId, amount, from, duration);
    }
    static void FlyToCounters(const std::vector<CountObject>& items, engine::GameObject* from) {
        if (toCounters_) toCounters_(items, from);
    }
    static void Fill(ToShop toShop, ToCounters toCounters) {
        toShop_ = std::move(toShop);
        toCounters_ = std::move(toCounters);
    }
    static void Clear() {
        toShop_ = nullptr;
        toCounters_ = nullptr;
    }

private:
    static inline ToShop toShop_;
    static inline ToCounters toCounters_;
};

} // namespace game
