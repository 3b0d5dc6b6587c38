// The house-ad provider: one ready creative per kind, fetched as campaigns after each login, downloaded
// into the house-ad folder, remembered in a preference, shown through the house-ad views and reported.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "gameservices/ads/AdEvent.h"
#include "gameservices/ads/AdsItem.h"
#include "gameservices/ads/Campaign.h"
#include "gameservices/ads/IAdsInterface.h"
#include "gameservices/ads/VornAds.h"
#include "gameservices/ads/VornAdsData.h"
#include "gameservices/ads/VornAdsStore.h"
#include "gameservices/ads/VornAdsType.h"
#include "gameservices/ads/views/HouseAdTemplates.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace Vorn {

class AdInhouseController : public engine::Component, public Ads::IAdsInterface {
public:
    using OpenAd = std::function<void(const Models::VornAdsData&)>;

    static constexpr const char* KEY_DATA = "vorn_ads_inhouse";
    // A creative larger than this is refused rather than written.
    static constexpr std::size_t MAX_CREATIVE_BYTES = 20u * 1024u * 1024u;
    // Seconds one creative download may take.
    static constexpr int DOWNLOAD_TIMEOUT = 120;

    // The live controller, or none.
    static AdInhouseController* Instance() { return instance_.Get(); }

    // Raised in subscription order; see ShowAd for what a failing handler does.
    static inline Ads::AdEvent<const Models::VornAdsData&> OnAdClickEvent;
    static inline Ads::AdEvent<const Models::VornAdsData&> OnAdOpenedEvent;
    static inline Ads::AdEvent<const Models::VornAdsData&> OnAdCloseEvent;
    static inline Ads::AdEvent<const Models::VornAdsData&, const std::exception&> OnAdOpenFailEvent;
    static inline Ads::AdEvent<const std::exception&> OnAdLoadFailEvent;
    static void ClearEvents();

    std::string adsFolder;
    Models::VornAdsStore adsStore;
    std::string keyData = KEY_DATA;
    std::size_t maxCreativeBytes = MAX_CREATIVE_BYTES;

    // Names of the view templates (engine templates holding a VornVideoAds or VornInterstitialAds); the
    // client's own by default (HouseAdTemplates::Register makes them known).
    std::string landscapeVideoAdsTemplate = Ads::HouseAdTemplates::LANDSCAPE_VIDEO;
    std::string verticalVideoAdsTemplate = Ads::HouseAdTemplates::VERTICAL_VIDEO;
    std::string landscapeInterstitialAdsTemplate = Ads::HouseAdTemplates::LANDSCAPE_INTERSTITIAL;
    std::string verticalInterstitialAdsTemplate = Ads::HouseAdTemplates::VERTICAL_INTERSTITIAL;

    void Start() override;
    void OnDestroy() override;

    // Asks for the configuration and runs the configuration step on the answer.
    void GetConfig();
    // The configuration step: folder clean-up, the stored table, requests for the missing kinds.
    void ApplyConfig(const VornAds::AdsConfig& config);

    void LoadVornAdsData();
    void SaveVornAdsData();

    // Empties the kind's slot at once, then asks for a campaign of that kind.
    void LoadAds(Models::VornAdsType type);
    void LoadIconAd() { LoadAds(Models::VornAdsType::Icon); }
    void LoadBannerAd() { LoadAds(Models::VornAdsType::Banner); }
    void LoadInterstitial() override;
    void LoadRewardedVideo() override;

    // Downloads one creative into the folder; onComplete runs once the file is written. Refused (and
    // logged) without sending: an address that is not https (loopback http in tests) and a name that is
    // not a plain file name. A reply over maxCreativeBytes leaves no file.
    void DownloadFile(const Models::AdsItem& item, const std::string& folderPath,
                      std::function<void(const Models::AdsItem&)> onComplete);

    std::optional<Models::VornAdsData> GetAdsData(Models::VornAdsType type) const {
        return adsStore.GetAdsData(type);
    }

    // Shows the kind's usable creative through onOpenAd and reports the show; without one raises
    // OnAdLoadFailEvent. Either way a new campaign of the kind is requested.
    void ShowAd(Models::VornAdsType type, const OpenAd& onOpenAd);
    // onOpenAd, then OnAdOpenedEvent; a failure of either raises OnAdOpenFailEvent. The show is reported.
    void ShowAd(const Models::VornAdsData& adsData, const OpenAd& onOpenAd);
    void OnShowIconAd(const OpenAd& onOpenAd) { ShowAd(Models::VornAdsType::Icon, onOpenAd); }
    void OnShowBannderAd(const OpenAd& onOpenAd) { ShowAd(Models::VornAdsType::Banner, onOpenAd); }
    void OnShowSquareAd(const OpenAd& onOpenAd) { ShowAd(Models::VornAdsType::Square, onOpenAd); }
    void OnShowInterstitialAd(const OpenAd& onOpenAd) { ShowAd(InterstitialKind(), onOpenAd); }
    void OnShowVideoAd(const OpenAd& onOpenAd) { ShowAd(VideoKind(), onOpenAd); }

    static bool IsNetworkEnabled();
    bool IsInterstitialAdsReady() override;
    bool IsVideoRewardAdsReady() override;
    bool IsBannerAdsReady() const;

    void ShowInterstitial(std::function<void()> onAdClosed) override;
    void ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) override;

    // OnAdClickEvent, then the install link is opened (https or a store link only).
    void OnClickAd(const Models::VornAdsData& adsData);
    // A tap on a house-ad view: the click is reported, then the controller opens the link; a view that
    // outlived its controller's scene still opens it.
    static void ClickFromView(const Models::VornAdsData& adsData);
    void OnCLoseAd(const Models::VornAdsData& adsData);

    // Deletes every file of the folder when it holds at least `limit` files and at least one. Errors
    // are ignored.
    static void RemoveFile(const std::string& folder, std::int32_t limit);
    static bool IsDovuScape() { return Models::VornAdsStore::IsDovuScape(); }
    static Models::VornAdsType InterstitialKind();
    static Models::VornAdsType VideoKind();

private:
    void OnCampaign(const Models::Campaign& campaign);

    static inline engine::WeakRef<AdInhouseController> instance_;
    std::uint64_t loginSubscription_ = 0;
    bool subscribed_ = false;
};

} // namespace Vorn
