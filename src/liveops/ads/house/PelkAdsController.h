// The house-ad provider: the maker's own campaigns, fetched from the campaign server, their creatives
// kept in the data folder, and the views that show them.
#pragma once

#include "core/container/SceneService.h"
#include "engine/scene/Routine.h"
#include "liveops/ads/IAdsInterface.h"
#include "liveops/ads/house/HouseAdsRecords.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game {

// A scene service and a component placed as a direct child of the ad dispatcher, after the mediation
// provider, so that it serves when that one has nothing ready. Four seconds of real time after it starts
// it reads "ads_inhouse_data.dat", asks the campaign server (the "houseAds" host) for the current list,
// keeps the reply and downloads the creatives of new or incomplete campaigns one at a time. Only creatives
// whose file is there are offered. Without a "houseAds" host it asks nothing and is never ready.
class PelkAdsController : public SceneService<PelkAdsController>, public IAdsInterface {
public:
    static constexpr const char* DATA_FILE = "ads_inhouse_data.dat";
    static constexpr const char* HOST_ROLE = "houseAds";
    static constexpr const char* CAMPAIGNS_PATH = "/api/camp/get";
    static constexpr const char* REPORT_PATH = "/api/camp/update";
    static constexpr double START_DELAY_SECONDS = 4;
    static constexpr int REQUEST_TIMEOUT_SECONDS = 30;
    static constexpr int DOWNLOAD_TIMEOUT_SECONDS = 120;
    static constexpr const char* NO_APP_KEY = "App key is null. Assign to Inspector!!!";
    static constexpr const char* NO_PACKAGE_NAME = "Android package name is null. Assign to Inspector!!!";
    static constexpr const char* CACHE_FAILED = "Fail to cache ads";

    // Scene-set.
    std::string trovAppKey;
    std::string androidPackageName; // only checked for presence
    std::string landscapeVideoAdsTemplate;
    std::string verticalVideoAdsTemplate;
    std::string landscapeInterstitialAdsTemplate;
    std::string verticalInterstitialAdsTemplate;

    // The list in use; none until it is loaded.
    std::optional<AdsCampaignCollection> campaigns;
    std::string dataPath;
    // The creative shown last.
    std::optional<AdsElement> adsData;
    // The largest creative file downloaded (tests lower it).
    std::size_t maxCreativeBytes = AdsElement::MAX_FILE_BYTES;

    bool IsVideoRewardAdsReady() override;
    bool IsInterstitialAdsReady() override;
    // Not supported by this provider: they log an error and load nothing.
    void LoadRewardedVideo() override;
    void LoadInterstitial() override;
    // One creative, picked uniformly among the landscape then the portrait candidates, in its view, and
    // reported as shown. With none, nothing.
    void ShowInterstitial() override;
    // The same for videos; the view runs `onUserEarnedReward` and `onAdClosed` as it closes. With none,
    // nothing runs.
    void ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) override;

    // The available creatives of the kind, each given its campaign's link, package and id, in list order.
    std::vector<AdsElement> GetAdsElementWithType(const std::string& type);
    // Reports a shown or clicked creative to the campaign server; not retried.
    void UpdateAdsCampaign(const std::string& campId, std::int32_t act, std::int32_t type);
    // "ads_inhouse_data.dat": written whole and renamed over the old file.
    void SaveData();
    // Missing: an empty list. Unreadable: the reason logged, an empty list, nothing written.
    void LoadData();

    // Campaigns in the list in use, and their creatives available now.
    std::size_t CampaignCount() const;
    std::size_t AvailableCreatives() const;
    // Creatives still waiting for their download, the one under way included.
    std::size_t PendingDownloads() const { return downloads_.size(); }
    // The start-up has asked the server and handled its answer (whatever it was).
    bool HasFetched() const { return fetched_; }

    // Whether a tap on a creative may open this link: https with a host, or the store's scheme.
    static bool CanOpenTarget(const std::string& url);
    // Opens the link through the platform's URL opener when it may; otherwise logs it and drops it.
    static void OpenTarget(const std::string& url);

    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine StartUp();
    void OnCampaigns(bool ok, const std::string& error, const std::string& body);
    void DownloadNext();
    void OnDownloaded(const AdsElement& element, bool ok, const std::string& error, const std::string& bytes);
    bool ReadyFor(const char* first, const char* second);
    std::optional<AdsElement> Pick(const char* first, const char* second);
    static std::string Host();

    std::deque<AdsElement> downloads_;
    bool fetched_ = false;
};

} // namespace game
