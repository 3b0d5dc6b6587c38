// Where a harvest the player cannot pay for sends them: the gem shop, the energy tab, or the popup that
// sells the missing item and then tries the harvest again.
#pragma once

#include "data/records/saved/CountObject.h"

#include <functional>

namespace engine {
class Object;
}

namespace game {

class HarvestShortfall {
public:
    // By the price's item: gems open the HUD's gem path, energy its energy path on the next frame, an item
    // ("x_...") the missing-item popup for what is lacking, whose purchase runs `retry` on the next frame
    // while `host` lives. Any other price leads nowhere.
    static void Follow(const CountObject& price, const engine::Object& host, std::function<void()> retry);
};

} // namespace game
