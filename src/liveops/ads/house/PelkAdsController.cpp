// The house-ad provider: its start-up, the creatives' downloads, readiness, showing and the reports.
#include "liveops/ads/house/PelkAdsController.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/io/DataFolder.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Network.h"
#include "engine/net/UrlEncoding.h"
#include "engine/serial/JsonRecord.h"
#include "gameservices/ads/AdLinks.h"
#include "liveops/ads/house/PelkInterstitialAds.h"
#include "liveops/ads/house/PelkVideoAds.h"
#include "platform/ServiceHosts.h"

#include <algorithm>
#include <utility>

namespace game {

// Keeps a list of house-ad campaigns, caches their creatives in the data folder and shows them
// from there. Start-up loads the saved list, then asks the campaign server for a new one;
// OnCampaigns replaces and saves the list and queues the creatives to fetch. DownloadNext and
// OnDownloaded then call each other until the queue is empty, one request at a time. Readiness and
// showing both go through GetAdsElementWithType, which offers only creatives whose file is usable,
// and UpdateAdsCampaign reports what was shown or clicked.
std::string PelkAdsController::Host() {
    return ServiceHosts::BaseUrl(HOST_ROLE);
}

void PelkAdsController::Start() {
    StartCoroutine(StartUp());
}

void PelkAdsController::OnDestroy() {
    downloads_.clear();
    SceneService<PelkAdsController>::OnDestroy();
}

engine::Routine PelkAdsController::StartUp() {
    // Neither stops the start: the list may still be read and served.
    if (trovAppKey.empty()) engine::Log::Error(NO_APP_KEY);
    if (androidPackageName.empty()) engine::Log::Error(NO_PACKAGE_NAME);
    co_await engine::WaitSecondsRealtime{START_DELAY_SECONDS};
    dataPath = (engine::DataFolder::Root() / DATA_FILE).string();
    // Loaded before the request goes out, so that OnCampaigns has the saved list to compare the
    // reply with and a failed request leaves that list in use.
    LoadData();
    const std::string host = Host();
    if (host.empty()) {
        engine::Log::Info("House ads: no campaign server is set; none are fetched or shown");
        // Set on this path too, and by OnCampaigns even for a failed request: it tells that the
        // attempt is over, not that a list arrived.
        fetched_ = true;
        co_return;
    }
    std::string url = host;
    url.append(CAMPAIGNS_PATH)
        .append("?appId=")
        .append(engine::UrlEncoding::EscapeData(trovAppKey))
        .append("&os=")
        .append(std::to_string(AdsCampaignStatus::THIS_OS));
    engine::HttpRequest request = engine::HttpRequest::Get(std::move(url));
    request.timeoutSeconds = REQUEST_TIMEOUT_SECONDS;
    // The answer comes later, when the controller may be gone, so the callback holds a weak
    // reference and does nothing if it no longer resolves.
    engine::WeakRef<PelkAdsController> self(this);
    engine::HttpClient::Current()
        .Send(
            std::move(request),
            [self](const engine::HttpResponse& response) {
                if (PelkAdsController* controller = self.Get())
                    controller->OnCampaigns(response.ok(), response.error, response.BodyText());
            },
            this)
        .Detach();
}

void PelkAdsController::OnCampaigns(bool ok, const std::string& error, const std::string& body) {
    fetched_ = true;
    if (!ok) {
        engine::Log::Error(error);
        return;
    }
    std::string parseError;
    std::optional<AdsCampaignCollection> reply = AdsCampaignCollection::FromReply(body, &parseError);
    if (!reply) {
        engine::Log::Error("House-ad campaigns unreadable: " + parseError);
        return;
    }
    if (!reply->result) return; // the loaded list stays in use
    std::vector<const AdsCampaign*> collected;
    for (const AdsCampaign& campaign : *reply->result) {
        // The comparison needs the old list, so it must happen before the reply replaces it. A
        // campaign already known is still collected when one of its files is missing or unusable,
        // which repairs a download that failed in an earlier run.
        const bool isNew = !campaigns || campaigns->IsCampaignNew(campaign);
        if (isNew || !campaign.IsCampaignCached()) collected.push_back(&campaign);
    }
    std::vector<AdsElement> queued;
    // All creatives of a collected campaign are queued, including those whose file is already
    // there, because a new time may bring new content under the same name. The queue takes copies,
    // as the reply is moved into campaigns next.
    for (const AdsCampaign* campaign : collected)
        queued.insert(queued.end(), campaign->arrImages.begin(), campaign->arrImages.end());
    campaigns = std::move(reply);
    SaveData();
    // A queue that is not empty means a request is under way for its front. With a and b queued,
    // adding c starts nothing: the answer for a removes a, requests b, and c follows. A second
    // start here would request a twice and remove one entry too many.
    const bool idle = downloads_.empty();
    downloads_.insert(downloads_.end(), queued.begin(), queued.end());
    if (idle) DownloadNext();
}

// Drops entries from the front until one has an acceptable file name and address, then requests
// it. That entry stays at the front while its request runs; OnDownloaded removes it, which is also
// how OnCampaigns can tell that a download is in progress.
void PelkAdsController::DownloadNext() {
    while (!downloads_.empty()) {
        const AdsElement& element = downloads_.front();
        if (!AdsElement::IsCreativeFileName(element.name)) {
            engine::Log::Error("House-ad creative skipped: \"" + element.name +
                               "\" is not a plain picture or video file name");
        } else if (!Vorn::Ads::AdLinks::IsCreativeUrl(element.url)) {
            engine::Log::Error("House-ad creative skipped: \"" + element.url + "\" is not an https address");
        } else {
            break;
        }
        downloads_.pop_front();
    }
    if (downloads_.empty()) return;
    engine::HttpRequest request = engine::HttpRequest::Get(downloads_.front().url);
    request.timeoutSeconds = DOWNLOAD_TIMEOUT_SECONDS;
    request.maxResponseBytes = maxCreativeBytes;
    engine::WeakRef<PelkAdsController> self(this);
    // A copy for the callback, since the queue may have changed or been cleared by the time the
    // answer arrives.
    AdsElement element = downloads_.front();
    engine::HttpClient::Current()
        .Send(
            std::move(request),
            [self, element](const engine::HttpResponse& response) {
                if (PelkAdsController* controller = self.Get())
                    controller->OnDownloaded(element, response.ok(), response.error, response.BodyText());
            },
            this)
        .Detach();
}

// A failed, refused or unwritable creative is logged and passed over without another try in this
// run, so one bad file does not hold up the rest. The bytes are checked before writing: a web page
// sent with a success status is of no showable kind and never replaces a cached file.
void PelkAdsController::OnDownloaded(const AdsElement& element, bool ok, const std::string& error,
                                     const std::string& bytes) {
    if (!ok) {
        engine::Log::Error(error);
    } else if (bytes.size() > maxCreativeBytes || !AdsElement::IsShowable(element.type, bytes)) {
        engine::Log::Error("House-ad creative " + element.name +
                           " refused: not a picture or video of its kind");
    } else {
        std::string writeError;
        if (!engine::DataFolder::Write(element.name, bytes, &writeError))
            engine::Log::Error(std::string(CACHE_FAILED).append(writeError));
    }
    // The queue can be empty here once OnDestroy has cleared it, and pop_front on an empty deque
    // is undefined.
    if (!downloads_.empty()) downloads_.pop_front();
    DownloadNext();
}

void PelkAdsController::SaveData() {
    const AdsCampaignCollection empty;
    std::string error;
    if (!engine::DataFolder::Write(DATA_FILE, (campaigns ? *campaigns : empty).ToSavedFile(), &error))
        engine::Log::Error("House-ad campaigns not saved: " + error);
}

// Starts from an empty list and replaces it only after the file was read and parsed, so a missing
// or damaged file leaves a list without result, to which every campaign of the reply is new.
void PelkAdsController::LoadData() {
    campaigns = AdsCampaignCollection{};
    if (!engine::DataFolder::Exists(DATA_FILE)) return;
    std::string error;
    const std::optional<std::string> stream = engine::DataFolder::ReadAll(DATA_FILE, &error);
    if (!stream) {
        engine::Log::Error(error);
        return;
    }
    std::optional<AdsCampaignCollection> loaded = AdsCampaignCollection::FromSavedFile(*stream, &error);
    if (!loaded) {
        engine::Log::Error(error);
        return;
    }
    campaigns = std::move(loaded);
}

// Stamps the campaign's link and ids onto each match in the stored list before copying it out, so
// a creative's own id is replaced by its campaign's, and that is the id later reported. Each match
// of the type has its file checked on disk, so a finished download shows up on the next call.
std::vector<AdsElement> PelkAdsController::GetAdsElementWithType(const std::string& type) {
    std::vector<AdsElement> found;
    if (!campaigns || !campaigns->result) return found;
    for (AdsCampaign& campaign : *campaigns->result) {
        for (AdsElement& element : campaign.arrImages) {
            if (element.type != type || !element.IsAdsAvaiable()) continue;
            element.targetUrl = campaign.targetUrl;
            element.id = campaign.id;
            element.pknId = campaign.pknId;
            found.push_back(element);
        }
    }
    return found;
}

// A server and a network are required although the files are local. Only this check asks for the
// network: Pick, and so the two show methods, would still find a cached creative offline.
bool PelkAdsController::ReadyFor(const char* first, const char* second) {
    if (Host().empty() || !engine::Network::IsReachable()) return false;
    return !GetAdsElementWithType(first).empty() || !GetAdsElementWithType(second).empty();
}

bool PelkAdsController::IsInterstitialAdsReady() {
    return ReadyFor(AdsElement::FULL_LANDSCAPE, AdsElement::FULL_PORTRAIT);
}

bool PelkAdsController::IsVideoRewardAdsReady() {
    return ReadyFor(AdsElement::VIDEO_LANDSCAPE, AdsElement::VIDEO_PORTRAIT);
}

void PelkAdsController::LoadRewardedVideo() {
    engine::Log::Error("House ads: loading a rewarded video is not supported");
}

void PelkAdsController::LoadInterstitial() {
    engine::Log::Error("House ads: loading an interstitial is not supported");
}

// Both orientations go into one draw: with two landscape creatives and one portrait, the index
// runs over 0 to 2, and the type of the one picked decides the template afterwards. Range must
// leave out its upper bound for the index to stay inside the list.
std::optional<AdsElement> PelkAdsController::Pick(const char* first, const char* second) {
    std::vector<AdsElement> candidates = GetAdsElementWithType(first);
    std::vector<AdsElement> more = GetAdsElementWithType(second);
    candidates.insert(candidates.end(), more.begin(), more.end());
    if (candidates.empty()) return std::nullopt;
    const auto index = static_cast<std::size_t>(
        engine::Random::Instance().Range(0, static_cast<std::int32_t>(candidates.size())));
    return candidates[index];
}

void PelkAdsController::ShowInterstitial() {
    std::optional<AdsElement> picked = Pick(AdsElement::FULL_LANDSCAPE, AdsElement::FULL_PORTRAIT);
    if (!picked) return;
    adsData = picked;
    const std::string& view = picked->type == AdsElement::FULL_LANDSCAPE ? landscapeInterstitialAdsTemplate
                                                                         : verticalInterstitialAdsTemplate;
    // A view that could not be made was not shown, so it is not reported.
    if (PelkInterstitialAds::Spawn(view, *picked) == nullptr) return;
    UpdateAdsCampaign(picked->id, AdsCampaignStatus::ACT_SHOWN, picked->TypeNumber());
}

// The callbacks pass to the view, which runs them when it is closed. The shown report goes out as
// soon as the view exists, whether or not the countdown is later finished.
void PelkAdsController::ShowVideoAds(std::function<void()> onUserEarnedReward,
                                     std::function<void()> onAdClosed) {
    std::optional<AdsElement> picked = Pick(AdsElement::VIDEO_LANDSCAPE, AdsElement::VIDEO_PORTRAIT);
    if (!picked) return;
    adsData = picked;
    const std::string& view =
        picked->type == AdsElement::VIDEO_LANDSCAPE ? landscapeVideoAdsTemplate : verticalVideoAdsTemplate;
    if (PelkVideoAds::Spawn(view, *picked, std::move(onUserEarnedReward), std::move(onAdClosed)) == nullptr) {
        return;
    }
    UpdateAdsCampaign(picked->id, AdsCampaignStatus::ACT_SHOWN, picked->TypeNumber());
}

// Shared by the shown reports, sent here and by the icon, and the click reports from HouseAdView.
// The callback captures nothing, so it needs no live controller when the answer comes.
void PelkAdsController::UpdateAdsCampaign(const std::string& campId, std::int32_t act, std::int32_t type) {
    const std::string host = Host();
    if (host.empty()) return;
    const AdsCampaignStatus status(trovAppKey, campId, act, type);
    engine::HttpRequest request = engine::HttpRequest::Post(
        host + REPORT_PATH, engine::ToBytes(engine::JsonRecord::ToJson(status)), "application/json");
    request.timeoutSeconds = REQUEST_TIMEOUT_SECONDS;
    // Fire and forget: only the status is logged, and a failed report is not sent again.
    engine::HttpClient::Current()
        .Send(std::move(request),
              [](const engine::HttpResponse& response) {
                  engine::Log::Info("Status Code: " + std::to_string(response.status));
              })
        .Detach();
}

std::size_t PelkAdsController::CampaignCount() const {
    return campaigns && campaigns->result ? campaigns->result->size() : 0;
}

// Checks every creative's file on disk anew, so the count follows downloads as they finish, and
// the cost grows with the list.
std::size_t PelkAdsController::AvailableCreatives() const {
    std::size_t count = 0;
    if (!campaigns || !campaigns->result) return count;
    for (const AdsCampaign& campaign : *campaigns->result)
        count +=
            static_cast<std::size_t>(std::count_if(campaign.arrImages.begin(), campaign.arrImages.end(),
                                                   [](const AdsElement& e) { return e.IsAdsAvaiable(); }));
    return count;
}

bool PelkAdsController::CanOpenTarget(const std::string& url) {
    return Vorn::Ads::AdLinks::CanOpenLink(url);
}

void PelkAdsController::OpenTarget(const std::string& url) {
    Vorn::Ads::AdLinks::OpenLink(url);
}

} // namespace game
