// The attribution service's ad-revenue record.
#include "liveops/ads/impressions/AdjustImpressionTracking.h"

#include "engine/services/CloudAnalytics.h"

#include <utility>
#include <vector>

namespace game {

// Fills the caller's record in place, then turns it into named fields sent under the record's
// source. An empty placement leaves the record's own placement as it was, so a record used twice
// would carry the first one's placement into the second send.
void AdjustImpressionTracking::LogImpression(AdjustAdRevenue& record, const std::string& adSource,
                                             const std::string& adUnitName, double revenue,
                                             const std::string& currencyCode, const std::string& placement) {
    record.SetRevenue(revenue, currencyCode);
    record.adRevenueNetwork = adSource;
    record.adRevenueUnit = adUnitName;
    if (!placement.empty()) record.adRevenuePlacement = placement;
    TrackAdRevenue(record);
}

void AdjustImpressionTracking::TrackAdRevenue(const AdjustAdRevenue& record) {
    std::vector<std::pair<std::string, engine::AnalyticsValue>> fields;
    // Amount and currency travel together: a record sent without SetRevenue has neither field,
    // while network and unit go out even when empty.
    if (record.revenue) {
        fields.emplace_back("revenue", *record.revenue);
        fields.emplace_back("currency", record.currency);
    }
    fields.emplace_back("adRevenueNetwork", record.adRevenueNetwork);
    fields.emplace_back("adRevenueUnit", record.adRevenueUnit);
    if (record.adRevenuePlacement) fields.emplace_back("adRevenuePlacement", *record.adRevenuePlacement);
    engine::CloudAnalytics::Current().TrackAdRevenue(record.source, std::move(fields));
}

} // namespace game
