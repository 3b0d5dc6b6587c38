// Paid impressions as ad-revenue records of the attribution service.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace game {

// One ad-revenue record of the attribution service: made for its source, filled, then sent.
struct AdjustAdRevenue {
    static constexpr const char* SOURCE_APPLOVIN_MAX = "applovin_max_sdk";

    explicit AdjustAdRevenue(std::string source)
        : source(std::move(source)) {}
    void SetRevenue(double amount, const std::string& currency) {
        revenue = amount;
        this->currency = currency;
    }

    std::string source;
    std::optional<double> revenue;
    std::string currency;
    std::string adRevenueNetwork;
    std::string adRevenueUnit;
    std::optional<std::string> adRevenuePlacement;
};

class AdjustImpressionTracking {
public:
    // Fills the record's revenue, currency, network and unit, and its placement only when one is given, then
    // sends it.
    static void LogImpression(AdjustAdRevenue& record, const std::string& adSource,
                              const std::string& adUnitName, double revenue, const std::string& currencyCode,
                              const std::string& placement);
    // Sends the record to the attribution service as it stands.
    static void TrackAdRevenue(const AdjustAdRevenue& record);
};

} // namespace game
