// The one concrete ad router: a single instance that survives scene loads.
#pragma once

#include "gameservices/ads/VornAdManager.h"

namespace Vorn::Ads {

class CustomAdsController : public VornAdManager {
public:
    // The first router that started; later ones destroy their own object.
    static CustomAdsController* Instance() { return instance_.Get(); }

    void Start() override;
    void OnDestroy() override;

    bool IsRewardVideoAdsReady() override { return VornAdManager::IsRewardVideoAdsReady(); }
    bool IsInterstitialReady() override { return VornAdManager::IsInterstitialReady(); }
    // Whatever the name, the empty one included.
    bool CanShowAds(const std::string&) override { return true; }
    void ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) override {
        VornAdManager::ShowVideoAds(std::move(onUserEarnedReward), std::move(onAdClosed));
    }
    void ShowInterstitial(std::function<void()> OnShowCompleted, std::function<void()> onAdClosed) override {
        VornAdManager::ShowInterstitial(std::move(OnShowCompleted), std::move(onAdClosed));
    }

private:
    static inline engine::WeakRef<CustomAdsController> instance_;
};

} // namespace Vorn::Ads
