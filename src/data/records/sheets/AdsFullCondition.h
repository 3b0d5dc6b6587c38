// One player segment's interstitial rules: from which level, the gap after the last ad, the ad-free time a
// rewarded video buys.
#pragma once

#include "engine/serial/RecordFields.h"

namespace game {

struct AdsFullCondition {
    int level = 15;
    int adsCooldown = 0;   // seconds
    int timeRemoveAds = 0; // seconds

    bool operator==(const AdsFullCondition&) const = default;
    ENGINE_FIELDS(AdsFullCondition, level, adsCooldown, timeRemoveAds)
};

} // namespace game
