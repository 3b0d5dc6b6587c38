// The mediation provider.
#include "liveops/ads/MaxAdsController.h"

#include "data/accessors/player/DataWrapperInfo.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "engine/services/AdMediation.h"
#include "liveops/ads/impressions/MAXImpressionTracking.h"

#include <algorithm>
#include <utility>

namespace game {

namespace {

using engine::AdMediation;
using engine::AdUnitKind;

// Drives one interstitial and one rewarded unit through the mediation service. Start copies the
// unit identifiers and launches StartUp, which subscribes to the initialisation event and then
// starts the SDK. Its report leads to OnSdkInitialized, which hooks up both units and asks for
// their first ads. From then on the service's events drive retries, callbacks and revenue logging,
// while Update polls for units left without an ad. Each subscription leaves an entry in
// `subscriptions_` that OnDestroy uses to undo it.
AdMediation& Service() {
    return AdMediation::Current();
}

} // namespace

bool MaxAdsController::IsVideoRewardAdsReady() {
    return Service().IsReady(AdUnitKind::Rewarded, RewardedAdUnitId);
}

void MaxAdsController::LoadRewardedVideo() {
    Service().Load(AdUnitKind::Rewarded, RewardedAdUnitId);
}

// Both callbacks are stored before the service is asked, so an event raised inside Show already
// finds them. They replace whatever an earlier video left behind. The parameters hide the fields
// of the same name, hence `this->`.
void MaxAdsController::ShowVideoAds(std::function<void()> onUserEarnedReward,
                                    std::function<void()> onAdClosed) {
    this->onUserEarnedReward = std::move(onUserEarnedReward);
    this->onAdClosed = std::move(onAdClosed);
    Service().Show(AdUnitKind::Rewarded, RewardedAdUnitId);
}

bool MaxAdsController::IsInterstitialAdsReady() {
    return Service().IsReady(AdUnitKind::Interstitial, InterstitalAdUnitId);
}

void MaxAdsController::LoadInterstitial() {
    Service().Load(AdUnitKind::Interstitial, InterstitalAdUnitId);
}

void MaxAdsController::ShowInterstitial() {
    Service().Show(AdUnitKind::Interstitial, InterstitalAdUnitId);
}

// The identifiers are set before the coroutine begins, because Update and the load methods use
// them as well.
void MaxAdsController::Start() {
    InterstitalAdUnitId = InterstitalAdIdAndroid;
    RewardedAdUnitId = RewardedAdIdAndroid;
    StartCoroutine(StartUp());
}

engine::Routine MaxAdsController::StartUp() {
    co_await engine::WaitSeconds{START_DELAY_SECONDS};
    AdMediation& service = Service();
    // One handler however often initialisation is asked for or reported.
    if (!initSubscribed_) {
        initSubscribed_ = true;
        // Subscribed before InitializeSdk below, so a report made during that call is not missed.
        const auto token = service.OnSdkInitializedEvent.Subscribe([this] { OnSdkInitialized(); }, alive_);
        engine::Engine* engine = &engine::Engine::Current();
        // Looks the service up again through the engine when dropped, since it may have gone
        // before this provider; then there is nothing left to unsubscribe from.
        subscriptions_.push_back({[engine, token] {
            if (auto* mediation = engine->FindService<AdMediation>())
                mediation->OnSdkInitializedEvent.Unsubscribe(token);
        }});
    }
    // The key has to be in place before initialisation starts.
    service.SetSdkKey(MaxSdkKey);
    service.InitializeSdk();
}

void MaxAdsController::OnSdkInitialized() {
    // The flags are set without asking the player, whatever the player chose elsewhere.
    AdMediation& service = Service();
    service.SetHasUserConsent(true);
    service.SetIsAgeRestrictedUser(false);
    service.SetDoNotSell(false);
    // A second report of initialisation must not double every handler (and so every revenue log).
    if (!unitsSubscribed_) {
        // Set before the two calls, so a report arriving while they run takes the reload branch.
        unitsSubscribed_ = true;
        InitializeInterstitialAds();
        InitializeRewardedAds();
    } else {
        // The handlers are still in place from the first report, so only the loads are repeated.
        LoadInterstitial();
        LoadRewardedVideo();
    }
}

void MaxAdsController::InitializeInterstitialAds() {
    engine::AdUnitEvents& events = Service().Interstitial;
    engine::Engine* engine = &engine::Engine::Current();
    // Loaded, load failed, displayed, display failed, clicked and hidden need nothing: a failed load waits
    // for the poll.
    const auto revenue = events.OnAdRevenuePaidEvent.Subscribe(
        [this](const std::string&, const engine::AdImpression& impression) { OnAdRevenuePaid(impression); },
        alive_);
    // Captures the token and the engine, not `events`, because that reference would dangle if the
    // service were gone by then.
    subscriptions_.push_back({[engine, revenue] {
        if (auto* mediation = engine->FindService<AdMediation>())
            mediation->Interstitial.OnAdRevenuePaidEvent.Unsubscribe(revenue);
    }});
    LoadInterstitial();
}

// All handlers are in place before the first load at the end, so even an immediate answer is
// handled.
void MaxAdsController::InitializeRewardedAds() {
    engine::AdUnitEvents& events = Service().Rewarded;
    engine::Engine* engine = &engine::Engine::Current();
    // A filled load ends the run of failures, so the next failure waits 2 s again.
    const auto loaded =
        events.OnAdLoadedEvent.Subscribe([this](const std::string&) { rewardRetryAttempt = 0; }, alive_);
    const auto failed = events.OnAdLoadFailedEvent.Subscribe(
        [this](const std::string&, const std::string&) {
            // Counted before the delay is worked out, so the first failure gives 2 * min(6, 1) = 2
            // s and the eighth 2 * min(6, 8) = 12 s. The counter itself goes on rising; only the
            // wait is capped.
            ++rewardRetryAttempt;
            // 2, 4, 6 ... 12 s: growing by steps, not doubling.
            const double delay = RETRY_STEP_SECONDS * std::min(RETRY_MAX_STEPS, rewardRetryAttempt);
            StartCoroutine(RetryRewarded(delay));
        },
        alive_);
    const auto displayFailed = events.OnAdDisplayFailedEvent.Subscribe(
        [this](const std::string&, const std::string&) {
            // The video never played, so no reward; but its close still runs, so that whoever muted the game
            // for it brings the sound back.
            if (!onAdClosed) return;
            auto close = std::move(onAdClosed);
            // A moved-from std::function may still hold something, so it is cleared explicitly.
            // The emptiness tests here and in the hidden handler rely on that to run one close per
            // show.
            onAdClosed = nullptr;
            StartCoroutine(AfterFrames(std::move(close)));
        },
        alive_);
    const auto reward = events.OnAdReceivedRewardEvent.Subscribe(
        [this](const std::string&) {
            // Copied, not moved: the field keeps its callback, while the coroutine holds the one
            // that belongs to this video even if another show replaces the field within the three
            // frames. Repeated reward events would each start a run; the dispatcher's wrapper lets
            // one through.
            if (onUserEarnedReward) StartCoroutine(AfterFrames(onUserEarnedReward));
        },
        alive_);
    const auto hidden = events.OnAdHiddenEvent.Subscribe(
        [this](const std::string&) {
            // Already empty when a display failure took the close earlier, or when the event is
            // reported twice.
            if (!onAdClosed) return;
            // Taken now: a show within the three frames stores a close of its own, which stays.
            auto close = std::move(onAdClosed);
            onAdClosed = nullptr;
            StartCoroutine(AfterFrames(std::move(close)));
        },
        alive_);
    const auto revenue = events.OnAdRevenuePaidEvent.Subscribe(
        [this](const std::string&, const engine::AdImpression& impression) { OnAdRevenuePaid(impression); },
        alive_);
    // One entry drops all six rewarded handlers, so a handler added above needs its token captured
    // and unsubscribed here too.
    subscriptions_.push_back({[engine, loaded, failed, displayFailed, reward, hidden, revenue] {
        auto* mediation = engine->FindService<AdMediation>();
        if (mediation == nullptr) return;
        engine::AdUnitEvents& rewarded = mediation->Rewarded;
        rewarded.OnAdLoadedEvent.Unsubscribe(loaded);
        rewarded.OnAdLoadFailedEvent.Unsubscribe(failed);
        rewarded.OnAdDisplayFailedEvent.Unsubscribe(displayFailed);
        rewarded.OnAdReceivedRewardEvent.Unsubscribe(reward);
        rewarded.OnAdHiddenEvent.Unsubscribe(hidden);
        rewarded.OnAdRevenuePaidEvent.Unsubscribe(revenue);
    }});
    LoadRewardedVideo();
}

// Loads without checking whether the poll in Update has filled the unit in the meantime.
engine::Routine MaxAdsController::RetryRewarded(double seconds) {
    co_await engine::WaitSeconds{seconds};
    LoadRewardedVideo();
}

// The action is taken by value, so it lives in the coroutine's own frame during the wait and does
// not depend on the fields.
engine::Routine MaxAdsController::AfterFrames(std::function<void()> action) {
    co_await engine::WaitFrames{CALLBACK_FRAMES};
    if (action) action();
}

void MaxAdsController::OnAdRevenuePaid(const engine::AdImpression& impression) {
    MAXImpressionTracking::LogImpression(
        &impression, [] { return std::to_string(DataWrapperInfo::Level()); }, nullptr, nullptr, nullptr);
}

void MaxAdsController::Update() {
    const double now = engine::Time::time();
    // With the initial stamp of -25, game time 5 gives 5 + 25 = 30, which still returns; just
    // after that the first check runs. The next one follows more than 30 s later. A provider that
    // appears later in the game is checked on its first update.
    if (now - timeStamp <= POLL_SECONDS) return;
    timeStamp = static_cast<float>(now);
    // For the interstitial this poll is the only recovery from a failed load; for the rewarded
    // unit it backs up the timed retry.
    if (!IsInterstitialAdsReady()) LoadInterstitial();
    if (!IsVideoRewardAdsReady()) LoadRewardedVideo();
}

void MaxAdsController::Unsubscribe() {
    for (Subscription& subscription : subscriptions_)
        if (subscription.drop) subscription.drop();
    // Emptied after dropping, so a repeated call does nothing.
    subscriptions_.clear();
}

void MaxAdsController::OnDestroy() {
    Unsubscribe();
}

} // namespace game
