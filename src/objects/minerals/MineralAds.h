// A mineral whose harvest is paid with an advert; the island makes a daily quota of each placement's
// minerals ready and holds the rest back.
#pragma once

#include "objects/minerals/Mineral.h"

#include <string>

namespace game {

class MineralAds : public Mineral {
public:
    // The ad placement its harvest counts against ("energy", "pearl_gem").
    std::string adsName;
};

} // namespace game
