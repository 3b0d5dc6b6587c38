// The ads server calls.
#include "gameservices/ads/VornAds.h"

#include "engine/base/DotNetFormat.h"
#include "gameservices/core/DomainHelper.h"
#include "gameservices/requests/ApiUrl.h"
#include "gameservices/requests/FeatureRequest.h"

#include <exception>
#include <utility>

namespace Vorn {

namespace {

// Builds the requests to the ads server and turns each reply into a callback. The methods put the
// address together from the ads domain and a path, hand the request to FeatureRequest::Send and
// return without a result of their own. GetConfig and GetAdSource replace a failed request with a
// default value, while the campaign calls and ActionAds pass errors to the caller's errorCallback.
// The class keeps no state, so whatever a reply needs is captured in its callbacks.
std::string AdsUrl(std::string_view path) {
    return DomainHelper::FormatUrl(DomainHelper::domainAds(), path);
}

// The kind travels as its number, which fills the {0} in the path's query.
std::string TypeNumber(Models::VornAdsType type) {
    return std::to_string(static_cast<std::int32_t>(type));
}

void LogException(const std::exception& e) {
    if (VornCoreBase* client = VornCoreBase::GetInstance()) client->LogException(e);
}

// The default configuration must reach the caller even when its callback throws on it: the failure
// is logged, never thrown into the request task.
void DeliverDefault(const std::function<void(const VornAds::AdsConfig&)>& callBack) {
    try {
        callBack(VornAds::AdsConfig{});
    } catch (const std::exception& e) {
        LogException(e);
    }
}

} // namespace

// A number is cast as it stands, so the result may be a value the enum does not name. The router
// copes with that by comparing with InHouse alone.
Models::AdSourceType VornAds::ParseAdSource(std::string_view reply) {
    const std::optional<std::int32_t> number = engine::DotNetFormat::ParseInt(reply);
    return number ? static_cast<Models::AdSourceType>(*number) : Models::AdSourceType::OutHouse;
}

void VornAds::GetConfig(std::function<void(const AdsConfig&)> callBack) {
    // Calling an empty std::function throws, which would be logged as a failure for each delivery,
    // so a callback that does nothing takes its place.
    if (!callBack) callBack = [](const AdsConfig&) {};
    FeatureRequest::Send<AdsConfig>(
        RequestInfo(AdsUrl(CONFIG_PATH), "GET"),
        [callBack](const std::optional<AdsConfig>& config) {
            // A reply without a readable configuration is not an error for the sender, so the
            // default has to be delivered here as well as in the error callback.
            if (!config) {
                DeliverDefault(callBack);
                return;
            }
            try {
                callBack(*config);
            } catch (const std::exception& e) {
                // The callback may have applied part of the server's configuration before it
                // threw. It then runs a second time with the default, so it must be able to start
                // over.
                LogException(e);
                DeliverDefault(callBack);
            }
        },
        [callBack](std::int64_t, const std::string&) { DeliverDefault(callBack); });
}

// An empty onComplete is allowed, as the wrapper tests it. The wrapper passes on a missing
// campaign too, so onComplete must check for a value.
void VornAds::RequestAdsCampaign(CampaignCallback onComplete, ErrorCallback errorCallback) {
    FeatureRequest::Send<Models::Campaign>(
        RequestInfo(AdsUrl(REQUEST_PATH), "GET"),
        [onComplete](const std::optional<Models::Campaign>& campaign) {
            if (onComplete) onComplete(campaign);
        },
        std::move(errorCallback));
}

void VornAds::LoadAds(Models::VornAdsType type, CampaignCallback onComplete, ErrorCallback errorCallback) {
    FeatureRequest::Send<Models::Campaign>(
        RequestInfo(ApiUrl::Make(DomainHelper::domainAds(), LOAD_PATH, TypeNumber(type)), "GET"),
        [onComplete](const std::optional<Models::Campaign>& campaign) {
            if (onComplete) onComplete(campaign);
        },
        std::move(errorCallback));
}

void VornAds::ActionAds(Models::ActionAdsData::AdsActionType act, Models::VornAdsType type,
                        const std::string& campId, std::function<void()> onComplete,
                        ErrorCallback errorCallback) {
    RequestInfo request(AdsUrl(INTERACT_PATH), "POST");
    // The body must be set before the request is moved into Send.
    FeatureRequest::SetBody(request, Models::ActionAdsData(campId, act, type));
    FeatureRequest::Send<std::string>(
        std::move(request),
        [onComplete](const std::optional<std::string>&) {
            if (onComplete) onComplete();
        },
        std::move(errorCallback));
}

// Both outcomes end in onComplete, so a caller waiting to show an ad is not left without an answer
// when the request fails.
void VornAds::GetAdSource(Models::VornAdsType type, std::function<void(Models::AdSourceType)> onComplete) {
    RequestInfo request(ApiUrl::Make(DomainHelper::domainAds(), AD_SOURCE_PATH, TypeNumber(type)), "GET");
    request.SetTimeout(AD_SOURCE_TIMEOUT);
    FeatureRequest::Send<std::string>(
        std::move(request),
        [onComplete](const std::optional<std::string>& reply) {
            if (onComplete) onComplete(ParseAdSource(reply.value_or(std::string())));
        },
        [onComplete](std::int64_t, const std::string&) {
            if (onComplete) onComplete(Models::AdSourceType::OutHouse);
        });
}

} // namespace Vorn
