// The payment and the rewards of a harvest: what the minerals of every kind, the chests and the ground loot
// take from the player and give, in the one order the game keeps.
#pragma once

#include "data/records/saved/CountObject.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

struct ResourceData;

class HarvestPayout {
public:
    // How the rewards enter what the player holds.
    enum class Fit {
        // Storage objects go to storage; items the inventory counts go in up to its room and the rest is
        // handed back for the ground; anything else goes in whole.
        IntoRoom,
        // Every reward goes in whole, whatever the room (ground loot is picked up in full).
        Whole,
    };
    enum class Log { Logged, Silent };

    struct Terms {
        // The harvested object's id, as the analytics name the source.
        std::string source{};
        // Taken first.
        std::optional<CountObject> price{};
        Log spendLog = Log::Logged;
        // Given next, and flown from `from`.
        std::optional<int> exp{};
        std::vector<CountObject> rewards{};
        // The rewards drawn from this row instead (Mineral::ChooseRewards), once the price and the experience
        // have been taken and given.
        const ResourceData* drawnFrom = nullptr;
        Log earnLog = Log::Logged;
        std::string earnSub = "Ingame";
        // Every reward line in this amount instead of its own (the ad minerals' doubled reward).
        std::optional<int> amountEach{};
        Fit fit = Fit::IntoRoom;
        // Where the icons fly from; none flies without it (the chest panel shows its rewards itself).
        engine::GameObject* from = nullptr;
        bool overlay = false;
    };

    // In this order: the price taken and its spend logged, the experience given and flown, the rewards
    // drawn where they come from a design row, each reward logged as earned and granted, then what was
    // granted flown in one go. Returns what did not fit, for the caller to leave on the ground.
    static std::vector<CountObject> Pay(const Terms& terms);

    // Counts a harvest of `id` toward the mining quests, making the achievement first where a quest needs it.
    static void CountMined(const std::string& id);
};

} // namespace game
