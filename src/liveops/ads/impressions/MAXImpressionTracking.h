// Paid impressions of the ad-mediation service, forwarded to the cloud analytics, the attribution service
// and the game-services client, in that order.
#pragma once

#include "liveops/ads/impressions/ImpressionCallbacks.h"

#include <string>

namespace engine {
struct AdImpression;
}

namespace game {

class MAXImpressionTracking {
public:
    static constexpr const char* AD_PLATFORM = "AppLovin";
    static constexpr const char* CURRENCY = "USD";

    // Nothing for an absent record; else the record's network, unit, format, placement and revenue.
    static void LogImpression(const engine::AdImpression* impression, const ImpressionFact& getTargetLevel,
                              const ImpressionFact& getGroup, const ImpressionFact& getSubGroup,
                              const ImpressionFact& getUserType);
    static void LogImpression(const std::string& adSource, const std::string& adUnitName,
                              const std::string& adFormat, const std::string& placement, double revenue,
                              const ImpressionFact& getTargetLevel, const ImpressionFact& getGroup,
                              const ImpressionFact& getSubGroup, const ImpressionFact& getUserType);
};

} // namespace game
