// The wishing tree's start-up on a map: each time the component becomes active (a map is shown) it takes
// the setting, runs the check of the play counters and makes sure the saved tree record exists. Component of
// the map scene.
#pragma once

#include "data/records/sheets/WishingTreeData.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace game {

class WishingTreeController : public engine::Component {
public:
    WishingTreeData data;

    void OnEnable() override;

    // Whether the start-up check clears the counters: the UTC hour of day of (refresh time + 1 h) less that
    // of `now`, against the refresh wait in minutes. The hour difference stays under 24, so a wait of a
    // minute or more never clears; the opening and the refresh countdown do the period's resets.
    static bool StartupCheckClears(int64_t refreshTime, int64_t now, int timeReset);
};

} // namespace game
