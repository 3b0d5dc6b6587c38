// Paid impressions as the cloud analytics event "ad_impression".
#pragma once

#include <string>

namespace game {

class FirebaseImpressionTracking {
public:
    static constexpr const char* EVENT_NAME = "ad_impression";

    // Six parameters in this order: "ad_platform", "ad_source", "ad_unit_name", "ad_format", "value" (the
    // revenue as a number), "currency".
    static void LogImpression(const std::string& ad_platform, const std::string& ad_source,
                              const std::string& ad_unit_name, const std::string& ad_format, double revenue,
                              const std::string& currencyCode);
};

} // namespace game
