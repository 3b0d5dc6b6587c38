// One paid impression to its three trackers.
#include "liveops/ads/impressions/MAXImpressionTracking.h"

#include "engine/services/AdMediation.h"
#include "liveops/ads/impressions/AdjustImpressionTracking.h"
#include "liveops/ads/impressions/FirebaseImpressionTracking.h"
#include "liveops/ads/impressions/VornImpressionTracking.h"

namespace game {

// Unpacks a mediation record and fans the impression out to three trackers, each of which gets a
// different part of it. The first overload handles the absent record and passes the fields to the
// second, which does the sending. The player facts are handed on uncalled, so they are read only
// when the last tracker asks for them.
void MAXImpressionTracking::LogImpression(const engine::AdImpression* impression,
                                          const ImpressionFact& getTargetLevel,
                                          const ImpressionFact& getGroup, const ImpressionFact& getSubGroup,
                                          const ImpressionFact& getUserType) {
    if (impression == nullptr) return;
    LogImpression(impression->networkName, impression->adUnitIdentifier, impression->adFormat,
                  impression->placement, impression->revenue, getTargetLevel, getGroup, getSubGroup,
                  getUserType);
}

void MAXImpressionTracking::LogImpression(const std::string& adSource, const std::string& adUnitName,
                                          const std::string& adFormat, const std::string& placement,
                                          double revenue, const ImpressionFact& getTargetLevel,
                                          const ImpressionFact& getGroup, const ImpressionFact& getSubGroup,
                                          const ImpressionFact& getUserType) {
    FirebaseImpressionTracking::LogImpression(AD_PLATFORM, adSource, adUnitName, adFormat, revenue, CURRENCY);
    // A new record for each impression keeps an earlier placement from leaking into this one. The
    // attribution service gets no ad format.
    AdjustAdRevenue record(AdjustAdRevenue::SOURCE_APPLOVIN_MAX);
    AdjustImpressionTracking::LogImpression(record, adSource, adUnitName, revenue, CURRENCY, placement);
    // Without getTargetLevel this last tracker logs nothing, but the two sends above have already
    // gone out.
    VornImpressionTracking::LogImpression(AD_PLATFORM, adSource, adFormat, revenue, getTargetLevel, getGroup,
                                          getSubGroup, getUserType);
}

} // namespace game
