// One ad provider of the game, as the ad dispatcher asks it for ads. Providers are components placed as
// direct children of the dispatcher's object.
#pragma once

#include <functional>

namespace game {

class IAdsInterface {
public:
    virtual ~IAdsInterface() = default;

    virtual bool IsVideoRewardAdsReady() = 0;
    virtual void LoadRewardedVideo() = 0;
    // Either callback may be empty.
    virtual void ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) = 0;
    virtual bool IsInterstitialAdsReady() = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial() = 0;
};

} // namespace game
