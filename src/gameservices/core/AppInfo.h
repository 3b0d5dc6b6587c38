// The tester report: attribution, mediation and social-app settings the game fills at start-up.
#pragma once

#include "engine/serial/JsonRecord.h"
#include "engine/serial/RecordFields.h"
#include "gameservices/requests/ISerializableObject.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Vorn {

// Holds the settings of each integration as plain records and gathers them in AppInfo, which the
// game fills through its setters and VornTester::SendAppInfo posts. Each record names its
// serialized members next to their declaration, and AppInfo combines the records as optional
// members. A record built through its constructor has trimmed keys; one filled member by member
// keeps the texts as assigned.
struct AdjustInfo {
    std::string appTokenKey;
    std::string environment;
    std::string sdkVersion;

    // Declared because the constructor below would otherwise leave the record without a default
    // one.
    AdjustInfo() = default;
    AdjustInfo(std::string_view appTokenKey, std::string environment, std::string_view sdkVersion);

    ENGINE_FIELDS(AdjustInfo, appTokenKey, environment, sdkVersion)
};

struct IronSourceInfo {
    std::string appKey;
    std::string sdkVersion;

    IronSourceInfo() = default;
    IronSourceInfo(std::string_view appKey, std::string_view sdkVersion);

    ENGINE_FIELDS(IronSourceInfo, appKey, sdkVersion)
};

struct MAXInfo {
    // The numbers differ from those of AdmobAdFormat, so a format must not be cast from one to the
    // other: Banner is 1 here and 2 there, while Native is 4 in both.
    enum class MAXAdFormat : std::int32_t {
        Banner = 1,
        Interstitial = 2,
        MREC = 3,
        Native = 4,
        Rewarded = 5,
        CollapsibleBanner = 6
    };
    struct MAXAdUnit {
        std::string adUnitId;
        // Value-initialised to 0, which names no format, so a default-built unit can be told from
        // a banner.
        MAXAdFormat adFormat{};

        MAXAdUnit() = default;
        MAXAdUnit(std::string_view adUnitId, MAXAdFormat adFormat);

        ENGINE_FIELDS(MAXAdUnit, adUnitId, adFormat)
    };

    std::string sdkKey;
    std::string sdkVersion;
    std::vector<MAXAdUnit> adUnits;

    MAXInfo() = default;
    MAXInfo(std::string_view sdkKey, std::string_view sdkVersion, std::vector<MAXAdUnit> adUnits);

    ENGINE_FIELDS(MAXInfo, sdkKey, sdkVersion, adUnits)
};

struct AdmobInfo {
    // AppOpen takes 1, which moves Banner and Interstitial one up from their MAX numbers;
    // CollapsibleBanner is 7 here and 6 there.
    enum class AdmobAdFormat : std::int32_t {
        AppOpen = 1,
        Banner = 2,
        Interstitial = 3,
        Native = 4,
        Rewarded = 5,
        RewardedIntersitial = 6,
        CollapsibleBanner = 7
    };
    struct AdmobAdUnit {
        std::string adUnitId;
        AdmobAdFormat adFormat{};

        AdmobAdUnit() = default;
        AdmobAdUnit(std::string_view adUnitId, AdmobAdFormat adFormat);

        ENGINE_FIELDS(AdmobAdUnit, adUnitId, adFormat)
    };

    std::string admobAppId;
    std::vector<AdmobAdUnit> adUnits;

    AdmobInfo() = default;
    AdmobInfo(std::string_view admobAppId, std::vector<AdmobAdUnit> adUnits);

    ENGINE_FIELDS(AdmobInfo, admobAppId, adUnits)
};

// An aggregate without constructors, so its two texts are stored untrimmed.
struct FacebookInfo {
    std::string appId;
    std::string clientToken;

    ENGINE_FIELDS(FacebookInfo, appId, clientToken)
};

// Its key and token members are credentials: the request log masks them. An integration that was never set
// is written as null: the back end reads the report with a general JSON library, for which an empty object
// would be an integration with empty keys.
struct AppInfo : SerializableObject<AppInfo> {
    std::optional<AdjustInfo> adjustInfo;
    std::optional<IronSourceInfo> ironSourceInfo;
    std::optional<MAXInfo> maxInfo;
    std::optional<AdmobInfo> admobInfo;
    std::optional<FacebookInfo> facebookInfo;
    // The caller need not fill this: VornTester::SendAppInfo overwrites it before posting.
    std::string packageName;

    // The setters replace a whole integration; a second call does not merge with the first.
    void SetAdjustInfo(AdjustInfo info) { adjustInfo = std::move(info); }
    void SetIronSourceInfo(IronSourceInfo info) { ironSourceInfo = std::move(info); }
    void SetMAXInfo(MAXInfo info) { maxInfo = std::move(info); }
    void SetAdmobInfo(AdmobInfo info) { admobInfo = std::move(info); }
    void SetFacebookInfo(FacebookInfo info) { facebookInfo = std::move(info); }

    // Written out by hand because the five optional members each need the NullWhenUnset rule. A
    // new integration needs a member, a setter and an entry here.
    static constexpr auto Fields() {
        return std::make_tuple(
            engine::Field("adjustInfo", &AppInfo::adjustInfo, engine::NullWhenUnset<AdjustInfo>{}),
            engine::Field("ironSourceInfo", &AppInfo::ironSourceInfo,
                          engine::NullWhenUnset<IronSourceInfo>{}),
            engine::Field("maxInfo", &AppInfo::maxInfo, engine::NullWhenUnset<MAXInfo>{}),
            engine::Field("admobInfo", &AppInfo::admobInfo, engine::NullWhenUnset<AdmobInfo>{}),
            engine::Field("facebookInfo", &AppInfo::facebookInfo, engine::NullWhenUnset<FacebookInfo>{}),
            engine::Field("packageName", &AppInfo::packageName));
    }
};

} // namespace Vorn
