// The game's main ad provider over the ad-mediation service: one interstitial and one rewarded unit, kept
// loaded (a failed rewarded load retried after 2, 4 ... 12 s, both units looked at every 30 s), the rewarded
// video's callbacks handed back three frames after the service reports them, and every paid impression sent
// to the trackers.
#pragma once

#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "liveops/ads/IAdsInterface.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
struct AdImpression;
}

namespace game {

// A component placed as a direct child of the ad dispatcher, which asks it in child order.
class MaxAdsController : public engine::Component, public IAdsInterface {
public:
    static constexpr double START_DELAY_SECONDS = 0.6;
    static constexpr double POLL_SECONDS = 30;
    static constexpr float FIRST_TIME_STAMP = -25;
    static constexpr int RETRY_STEP_SECONDS = 2;
    static constexpr int RETRY_MAX_STEPS = 6;
    static constexpr int CALLBACK_FRAMES = 3;

    // Scene-set: the service key and the unit identifiers of the publisher's ad account.
    std::string MaxSdkKey;
    std::string InterstitalAdIdAndroid;
    std::string RewardedAdIdAndroid;

    // The identifiers in use, set from the fields above at start.
    std::string InterstitalAdUnitId;
    std::string RewardedAdUnitId;
    // Failed rewarded loads since the last one that filled.
    int32_t rewardRetryAttempt = 0;
    // The callbacks of the rewarded video being shown: the reward one stays until the next show replaces it,
    // the close one goes once it has run.
    std::function<void()> onUserEarnedReward;
    std::function<void()> onAdClosed;
    // Game time of the last reload check; the first check comes 5 s after start.
    float timeStamp = FIRST_TIME_STAMP;

    bool IsVideoRewardAdsReady() override;
    void LoadRewardedVideo() override;
    void ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) override;
    bool IsInterstitialAdsReady() override;
    void LoadInterstitial() override;
    void ShowInterstitial() override;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine StartUp();
    engine::Routine RetryRewarded(double seconds);
    engine::Routine AfterFrames(std::function<void()> action);
    void OnSdkInitialized();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void OnAdRevenuePaid(const engine::AdImpression& impression);
    void Unsubscribe();

    // The service's events this provider listens to, dropped when it goes.
    struct Subscription {
        std::function<void()> drop;
    };
    std::vector<Subscription> subscriptions_;
    // Ends every handler with this provider, even one the service could not be asked to drop.
    std::shared_ptr<const char> alive_ = std::make_shared<const char>('m');
    bool unitsSubscribed_ = false;
    bool initSubscribed_ = false;
};

} // namespace game
