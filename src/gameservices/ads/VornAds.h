// The ads server: house-ad configuration, campaigns, interaction reports and the ad source of a kind.
#pragma once

#include "engine/serial/RecordFields.h"
#include "gameservices/ads/ActionAdsData.h"
#include "gameservices/ads/Campaign.h"
#include "gameservices/ads/VornAdsType.h"
#include "gameservices/core/VornCoreBase.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace Vorn {

// Every call goes to the ads host with the bearer token required and does nothing at all, no callback
// either, while no client component exists.
class VornAds {
public:
    struct AdsConfig {
        std::int32_t fileLimitCount = 60;  // cached creative files from which the folder is emptied
        bool enableFirstRequestAds = true; // load missing creatives as soon as the configuration arrives
        ENGINE_FIELDS(AdsConfig, fileLimitCount, enableFirstRequestAds)
    };

    using CampaignCallback = std::function<void(const std::optional<Models::Campaign>&)>;

    static constexpr const char* CONFIG_PATH = "/api/ads/config";
    static constexpr const char* REQUEST_PATH = "/api/ads/request";
    static constexpr const char* LOAD_PATH = "/api/ads/load?type={0}";
    static constexpr const char* INTERACT_PATH = "/api/ads/interact";
    static constexpr const char* AD_SOURCE_PATH = "/api/ads/getAdSource?type={0}";
    static constexpr int AD_SOURCE_TIMEOUT = 1; // seconds; the sender replaces it with the client's

    // The caller always gets a configuration: the server's, or the default (60, true) after an error or
    // an unreadable reply. When callBack throws on the server's, it is called once more with the default.
    static void GetConfig(std::function<void(const AdsConfig&)> callBack);
    // A campaign; none when the reply was empty or unreadable.
    static void RequestAdsCampaign(CampaignCallback onComplete, ErrorCallback errorCallback);
    static void LoadAds(Models::VornAdsType type, CampaignCallback onComplete, ErrorCallback errorCallback);
    // Reports a shown or clicked creative; any reply text completes.
    static void ActionAds(Models::ActionAdsData::AdsActionType act, Models::VornAdsType type,
                          const std::string& campId, std::function<void()> onComplete,
                          ErrorCallback errorCallback);
    // The reply read as a whole number; a reply that is none and every error give OutHouse.
    static void GetAdSource(Models::VornAdsType type, std::function<void(Models::AdSourceType)> onComplete);

    // The ad source a reply text names.
    static Models::AdSourceType ParseAdSource(std::string_view reply);
};

} // namespace Vorn
