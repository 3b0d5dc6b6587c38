// The tester report records: their texts trimmed where the report expects it.
#include "gameservices/core/AppInfo.h"

#include "gameservices/core/AppInfoUtils.h"

namespace Vorn {

using Utilities::Utils;

// Builds the report records so that stray white space around pasted keys, unit ids and version
// texts does not reach the report. The constructors copy those texts through Utils::Trim, while
// the Adjust environment and the ad unit lists are moved in as they are.
AdjustInfo::AdjustInfo(std::string_view appTokenKey, std::string environment, std::string_view sdkVersion)
    : appTokenKey(Utils::Trim(appTokenKey))
    , environment(std::move(environment))
    , sdkVersion(Utils::Trim(sdkVersion)) {}

IronSourceInfo::IronSourceInfo(std::string_view appKey, std::string_view sdkVersion)
    : appKey(Utils::Trim(appKey))
    , sdkVersion(Utils::Trim(sdkVersion)) {}

MAXInfo::MAXAdUnit::MAXAdUnit(std::string_view adUnitId, MAXAdFormat adFormat)
    : adUnitId(Utils::Trim(adUnitId))
    , adFormat(adFormat) {}

// The units are not trimmed again here: one built with the two-argument constructor above already
// has a trimmed id.
MAXInfo::MAXInfo(std::string_view sdkKey, std::string_view sdkVersion, std::vector<MAXAdUnit> adUnits)
    : sdkKey(Utils::Trim(sdkKey))
    , sdkVersion(Utils::Trim(sdkVersion))
    , adUnits(std::move(adUnits)) {}

AdmobInfo::AdmobAdUnit::AdmobAdUnit(std::string_view adUnitId, AdmobAdFormat adFormat)
    : adUnitId(Utils::Trim(adUnitId))
    , adFormat(adFormat) {}

AdmobInfo::AdmobInfo(std::string_view admobAppId, std::vector<AdmobAdUnit> adUnits)
    : admobAppId(Utils::Trim(admobAppId))
    , adUnits(std::move(adUnits)) {}

} // namespace Vorn
