// The game-services client's impression log, called directly (not through the bridge).
#include "liveops/ads/impressions/VornImpressionTracking.h"

#include "gameservices/analytics/VornAnalytics.h"

namespace game {

void VornImpressionTracking::LogImpression(const std::string& adPlatform, const std::string& adSource,
                                           const std::string& adFormat, double revenue,
                                           const ImpressionFact& getTargetLevel,
                                           const ImpressionFact& getGroup, const ImpressionFact& getSubGroup,
                                           const ImpressionFact& getUserType) {
    if (!getTargetLevel) return;
    // The facts are asked in this order, whatever order the log takes them in.
    const std::string targetLevel = getTargetLevel();
    const std::string group = getGroup ? getGroup() : std::string();
    const std::string subGroup = getSubGroup ? getSubGroup() : std::string();
    const std::string userType = getUserType ? getUserType() : std::string();
    Vorn::VornAnalytics::AdImpressionLog(targetLevel, adPlatform, adSource, adFormat, revenue, group,
                                         userType, subGroup);
}

} // namespace game
