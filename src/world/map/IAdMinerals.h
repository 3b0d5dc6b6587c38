// The ad minerals laid out on the island, as the map manager's daily quota sees them: the minerals stand
// above the world, so they fill this in (the island's builder sets it on the map manager).
#pragma once

#include "engine/math/Vector2Int.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class IAdMinerals {
public:
    struct AdMineral {
        std::string adsName; // the ad placement its harvest counts against
        engine::Vector2Int cell;
        std::function<void()> deactivate; // takes it off the map for the day
    };

    virtual ~IAdMinerals() = default;

    // The ad minerals under `templates`, in the scene's order.
    virtual std::vector<AdMineral> LaidOutUnder(engine::GameObject* templates) const = 0;
};

} // namespace game
