// Paid impressions as the game-services client's ad-impression log.
#pragma once

#include "liveops/ads/impressions/ImpressionCallbacks.h"

#include <string>

namespace game {

class VornImpressionTracking {
public:
    // Nothing without `getTargetLevel`; else asks the facts in the order target level, group, sub-group,
    // user type and logs the impression with them.
    static void LogImpression(const std::string& adPlatform, const std::string& adSource,
                              const std::string& adFormat, double revenue,
                              const ImpressionFact& getTargetLevel, const ImpressionFact& getGroup,
                              const ImpressionFact& getSubGroup, const ImpressionFact& getUserType);
};

} // namespace game
