// One ad provider as the client's ad router sees it: readiness, loading and showing of interstitials
// and rewarded videos.
#pragma once

#include <functional>

namespace Vorn::Ads {

class IAdsInterface {
public:
    virtual ~IAdsInterface() = default;

    virtual bool IsVideoRewardAdsReady() = 0;
    virtual bool IsInterstitialAdsReady() = 0;
    virtual void LoadRewardedVideo() = 0;
    virtual void LoadInterstitial() = 0;
    // The provider calls onUserEarnedReward when the reward is earned and onAdClosed when the ad closes.
    virtual void ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) = 0;
    virtual void ShowInterstitial(std::function<void()> onAdClosed) = 0;
};

} // namespace Vorn::Ads
