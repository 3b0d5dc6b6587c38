// The cloud analytics impression event.
#include "liveops/ads/impressions/FirebaseImpressionTracking.h"

#include "engine/services/CloudAnalytics.h"

namespace game {

void FirebaseImpressionTracking::LogImpression(const std::string& ad_platform, const std::string& ad_source,
                                               const std::string& ad_unit_name, const std::string& ad_format,
                                               double revenue, const std::string& currencyCode) {
    // The revenue goes as a number, the only parameter that is not a text.
    engine::CloudAnalytics::Current().LogEvent(EVENT_NAME, {{"ad_platform", ad_platform},
                                                            {"ad_source", ad_source},
                                                            {"ad_unit_name", ad_unit_name},
                                                            {"ad_format", ad_format},
                                                            {"value", revenue},
                                                            {"currency", currencyCode}});
}

} // namespace game
