// A mineral whose harvest is paid with an advert; the island makes a daily quota of each placement's
// minerals ready and holds the rest back. It pays the remotely set amount of its placement.
#pragma once

#include "engine/scene/WeakRef.h"
#include "objects/minerals/Mineral.h"

#include <string>

namespace engine {
class Text;
}

namespace game {

class MineralAds : public Mineral {
public:
    // The ad placement its harvest counts against ("energy", "pearl_gem").
    std::string adsName;
    // Shows "+" and the amount it pays.
    engine::WeakRef<engine::Text> textReward;

    // The remote reward amount of the placement, never below 0: every reward line pays it.
    int RewardAmount() const;

    void Start() override;
};

} // namespace game
