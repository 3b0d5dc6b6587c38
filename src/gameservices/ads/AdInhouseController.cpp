// The house-ad provider.
#include "gameservices/ads/AdInhouseController.h"

#include "engine/base/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Network.h"
#include "engine/scene/GameObject.h"
#include "gameservices/ads/AdLinks.h"
#include "gameservices/ads/VornAds.h"
#include "gameservices/ads/views/VornInterstitialAds.h"
#include "gameservices/ads/views/VornVideoAds.h"
#include "gameservices/core/VornCoreBase.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace Vorn {

using Models::AdsItem;
using Models::VornAdsData;
using Models::VornAdsType;

// Keeps a table of creatives by kind and drives it from login to display. Each login asks for the
// configuration, which cleans the folder, loads the stored table and requests the kinds still
// absent. A campaign's items enter the table once their files are on disk, and a finished download
// also saves it. Showing takes the entry from the table, passes it to the caller's opener, raises
// the events, reports, and then requests a replacement. Callbacks that may come late hold a weak
// reference and do nothing once the controller is gone.
void AdInhouseController::ClearEvents() {
    OnAdClickEvent.Clear();
    OnAdOpenedEvent.Clear();
    OnAdCloseEvent.Clear();
    OnAdOpenFailEvent.Clear();
    OnAdLoadFailEvent.Clear();
}

VornAdsType AdInhouseController::InterstitialKind() {
    return IsDovuScape() ? VornAdsType::AdFullLandscape : VornAdsType::AdFullPortrait;
}

VornAdsType AdInhouseController::VideoKind() {
    return IsDovuScape() ? VornAdsType::VideoAdLandscape : VornAdsType::VideoAdPortrait;
}

void AdInhouseController::Start() {
    // A second controller removes its whole object and returns before subscribing, so the first
    // stays the registered one and logins are handled once.
    if (AdInhouseController* live = Instance(); live != nullptr && live != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    instance_.Reset(this);
    adsFolder = AdsItem::AdsFolder();
    // Every later login runs the configuration step again.
    engine::WeakRef<AdInhouseController> self(this);
    // The notice is shared and can outlive this component, hence the weak reference instead of a
    // captured `this`.
    loginSubscription_ = VornCoreBase::OnLoginSuccess.Subscribe([self] {
        if (AdInhouseController* controller = self.Get()) controller->GetConfig();
    });
    subscribed_ = true;
    // A login that happened before the subscription raises no notice here, so the step is started
    // by hand.
    if (VornCoreBase* client = VornCoreBase::GetInstance(); client != nullptr && client->IsLoggedIn())
        GetConfig();
}

void AdInhouseController::OnDestroy() {
    if (subscribed_) VornCoreBase::OnLoginSuccess.Unsubscribe(loginSubscription_);
    subscribed_ = false;
    // A duplicate being destroyed must not clear the registration of the live controller.
    if (instance_.Get() == this) instance_.Reset();
}

void AdInhouseController::GetConfig() {
    engine::WeakRef<AdInhouseController> self(this);
    VornAds::GetConfig([self](const VornAds::AdsConfig& config) {
        if (AdInhouseController* controller = self.Get()) controller->ApplyConfig(config);
    });
}

void AdInhouseController::ApplyConfig(const VornAds::AdsConfig& config) {
    RemoveFile(adsFolder, config.fileLimitCount);
    // The stored table has to be in place before the checks below, or kinds it already holds would
    // be requested again. This happens even when first requests are switched off.
    LoadVornAdsData();
    if (!config.enableFirstRequestAds) return;
    if (!adsStore.GetIconAd()) LoadAds(VornAdsType::Icon);
    if (!adsStore.GetInterstitialAd()) LoadInterstitial();
    if (!adsStore.GetVideoAd()) LoadRewardedVideo();
}

void AdInhouseController::RemoveFile(const std::string& folder, std::int32_t limit) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error)) return;
    std::vector<fs::path> files;
    // Paths are gathered first and deleted afterwards, so the folder does not change under the
    // iterator. An error during the walk ends it, and then nothing is deleted.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code kind;
        if (it->is_regular_file(kind)) files.push_back(it->path());
    }
    // With a limit of 20, 19 files all stay and 20 files all go; a limit of 0 or less clears any
    // folder that has files. The signed cast keeps a negative limit from being compared as a huge
    // unsigned number.
    if (error || files.empty() || static_cast<std::int64_t>(files.size()) < limit) return;
    for (const fs::path& file : files) {
        std::error_code ignored;
        fs::remove(file, ignored);
    }
}

void AdInhouseController::LoadVornAdsData() {
    const std::string text = engine::PlayerPrefs::GetString(keyData);
    // Nothing stored leaves the table in memory as it is, without logging an error.
    if (text.empty()) return;
    std::string error;
    if (std::optional<Models::VornAdsStore> store = Models::VornAdsStore::FromJson(text, &error)) {
        adsStore = std::move(*store);
    } else {
        engine::Log::Error("House-ad table \"" + keyData + "\" unreadable, kept the current one: " + error);
    }
}

void AdInhouseController::SaveVornAdsData() {
    engine::PlayerPrefs::SetString(keyData, adsStore.ToJson());
}

void AdInhouseController::LoadInterstitial() {
    LoadAds(InterstitialKind());
}

void AdInhouseController::LoadRewardedVideo() {
    LoadAds(VideoKind());
}

void AdInhouseController::LoadAds(VornAdsType type) {
    // The slot is emptied before the request goes out, so a caller that still needs the old entry
    // must copy it first. When the request fails or brings no campaign, nothing here refills the
    // slot.
    adsStore.ResetAds(type);
    engine::WeakRef<AdInhouseController> self(this);
    VornAds::LoadAds(
        type,
        [self](const std::optional<Models::Campaign>& campaign) {
            AdInhouseController* controller = self.Get();
            if (controller && campaign) controller->OnCampaign(*campaign);
        },
        [](std::int64_t, const std::string&) {});
}

void AdInhouseController::OnCampaign(const Models::Campaign& campaign) {
    engine::WeakRef<AdInhouseController> self(this);
    for (const AdsItem& item : campaign.ads) {
        // The name is joined to the folder path below, so it is checked before any path is built
        // from it.
        if (!AdsItem::IsPlainFileName(item.name)) {
            engine::Log::Warning("House ad of campaign " + campaign.id + " skipped: \"" + item.name +
                                 "\" is not a plain file name");
            continue;
        }
        std::error_code error;
        // A creative already on disk is entered at once, with no second download.
        if (std::filesystem::is_regular_file(std::filesystem::path(adsFolder) / item.name, error)) {
            adsStore.UpdateAdsData(campaign, item, adsFolder);
            continue;
        }
        // The campaign is captured by copy because the reference passed in may be gone when the
        // download ends. The table is updated only then, so it does not name a file still on its
        // way.
        DownloadFile(item, adsFolder, [self, campaign](const AdsItem& done) {
            AdInhouseController* controller = self.Get();
            if (!controller) return;
            controller->adsStore.UpdateAdsData(campaign, done, controller->adsFolder);
            controller->SaveVornAdsData();
        });
    }
}

void AdInhouseController::DownloadFile(const AdsItem& item, const std::string& folderPath,
                                       std::function<void(const AdsItem&)> onComplete) {
    if (!AdsItem::IsPlainFileName(item.name)) {
        engine::Log::Error("House-ad download refused: \"" + item.name + "\" is not a plain file name");
        return;
    }
    if (!Ads::AdLinks::IsCreativeUrl(item.url)) {
        engine::Log::Error("House-ad download refused: \"" + item.url + "\" is not an https address");
        return;
    }
    engine::HttpRequest request = engine::HttpRequest::Get(item.url);
    request.timeoutSeconds = DOWNLOAD_TIMEOUT;
    request.maxResponseBytes = maxCreativeBytes;
    const std::filesystem::path file = std::filesystem::path(folderPath) / item.name;
    // The transfer runs on without a handle; the controller, as its owner, decides whether the
    // completion still runs.
    engine::HttpClient::Current()
        .Download(
            std::move(request), file,
            [item, onComplete = std::move(onComplete)](const engine::HttpResponse& response) {
                if (!response.ok()) {
                    engine::Log::Error("House-ad download of " + item.name + " failed: " + response.error);
                    return;
                }
                if (onComplete) onComplete(item);
            },
            this)
        .Detach();
}

void AdInhouseController::ShowAd(VornAdsType type, const OpenAd& onOpenAd) {
    // The entry is a copy, so it stays valid when LoadAds empties the slot at the end.
    if (std::optional<VornAdsData> entry = adsStore.GetAdsData(type)) {
        ShowAd(*entry, onOpenAd);
    } else {
        OnAdLoadFailEvent.Invoke(std::runtime_error("Load Ad " + Models::ToString(type) + " failed"));
    }
    LoadAds(type);
}

void AdInhouseController::ShowAd(const VornAdsData& adsData, const OpenAd& onOpenAd) {
    // An exception from onOpenAd skips OnAdOpenedEvent. One from an opened handler comes after
    // onOpenAd has returned, yet raises the same failure event.
    try {
        if (onOpenAd) onOpenAd(adsData);
        OnAdOpenedEvent.Invoke(adsData);
    } catch (const std::exception& e) {
        OnAdOpenFailEvent.Invoke(adsData, e);
    } catch (...) {
        // The failure event needs a std::exception, so anything else thrown is replaced by a
        // generic one.
        OnAdOpenFailEvent.Invoke(adsData, std::runtime_error("unknown error"));
    }
    VornAds::ActionAds(Models::ActionAdsData::AdsActionType::Show, adsData.type, adsData.id, {}, {});
}

bool AdInhouseController::IsNetworkEnabled() {
    return engine::Network::IsReachable();
}

bool AdInhouseController::IsInterstitialAdsReady() {
    return IsNetworkEnabled() && adsStore.GetInterstitialAd().has_value();
}

bool AdInhouseController::IsVideoRewardAdsReady() {
    return IsNetworkEnabled() && adsStore.GetVideoAd().has_value();
}

bool AdInhouseController::IsBannerAdsReady() const {
    return IsNetworkEnabled() && adsStore.GetBannerAd().has_value();
}

void AdInhouseController::ShowInterstitial(std::function<void()> onAdClosed) {
    // Capturing the callback by reference works because ShowAd runs the opener before it returns
    // and does not keep it; storing the opener for later would leave the reference dangling.
    OnShowInterstitialAd([this, &onAdClosed](const VornAdsData& entry) {
        // The template follows the creative's own type, so the orientation is not asked a second
        // time.
        const std::string& name = entry.type == VornAdsType::AdFullLandscape
                                      ? landscapeInterstitialAdsTemplate
                                      : verticalInterstitialAdsTemplate;
        Ads::VornInterstitialAds::Spawn(name, entry, onAdClosed);
    });
}

void AdInhouseController::ShowVideoAds(std::function<void()> onUserEarnedReward,
                                       std::function<void()> onAdClosed) {
    // Both callbacks are borrowed for the length of this call, under the same condition as in
    // ShowInterstitial.
    OnShowVideoAd([this, &onUserEarnedReward, &onAdClosed](const VornAdsData& entry) {
        const std::string& name = entry.type == VornAdsType::VideoAdLandscape ? landscapeVideoAdsTemplate
                                                                              : verticalVideoAdsTemplate;
        Ads::VornVideoAds::Spawn(name, entry, onUserEarnedReward, onAdClosed);
    });
}

void AdInhouseController::ClickFromView(const Models::VornAdsData& adsData) {
    // Reported before looking for the controller, so the click counts on both paths below.
    // OnClickAd itself sends no report.
    VornAds::ActionAds(Models::ActionAdsData::AdsActionType::Click, adsData.type, adsData.id, {}, {});
    if (AdInhouseController* controller = Instance())
        controller->OnClickAd(adsData);
    else
        Ads::AdLinks::OpenLink(adsData.urlRedirect);
}

void AdInhouseController::OnClickAd(const VornAdsData& adsData) {
    // Handlers run before the link is opened, while the game is still in front.
    OnAdClickEvent.Invoke(adsData);
    Ads::AdLinks::OpenLink(adsData.urlRedirect);
}

void AdInhouseController::OnCLoseAd(const VornAdsData& adsData) {
    OnAdCloseEvent.Invoke(adsData);
}

} // namespace Vorn
