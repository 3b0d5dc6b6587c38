// Empty mediation adapters for the ad router's sample: never ready, their loads and shows do nothing,
// so every show falls through to the house ads.
#pragma once

#include "engine/scene/Component.h"
#include "gameservices/ads/IAdsInterface.h"

namespace Vorn::Samples {

class EmptyAdsAdapter : public engine::Component, public Ads::IAdsInterface {
public:
    bool IsVideoRewardAdsReady() override { return false; }
    bool IsInterstitialAdsReady() override { return false; }
    void LoadRewardedVideo() override {}
    void LoadInterstitial() override {}
    void ShowVideoAds(std::function<void()>, std::function<void()>) override {}
    void ShowInterstitial(std::function<void()>) override {}
};

class SampleIronSourceAdsController : public EmptyAdsAdapter {};
class SampleMAXAdsController : public EmptyAdsAdapter {};

} // namespace Vorn::Samples
