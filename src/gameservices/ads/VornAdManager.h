// The ad router: for each interstitial or rewarded-video request it asks the back end which source to
// show from (the house ads or the mediation providers) and falls back to the other one.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "gameservices/ads/IAdsInterface.h"
#include "gameservices/ads/VornAdsType.h"

#include <functional>
#include <vector>

namespace Vorn {
class AdInhouseController;
}

namespace Vorn::Ads {

// Keeps no quotas and counts nothing: those belong to the caller. The caller's callbacks go to the
// chosen provider unchanged. When nothing of either source is ready no callback runs at all.
class VornAdManager : public engine::Component {
public:
    // Set in the scene; may be empty (the router then never asks the back end).
    engine::WeakRef<AdInhouseController> adInhouseController;

    // Collects the out-house providers: every component on this object and its descendants that is an
    // ad provider, in scene order, the house-ad controller excepted. Providers added later are not seen.
    void Start() override;

    virtual bool IsRewardVideoAdsReady();
    virtual bool IsInterstitialReady();
    virtual bool CanShowAds(const std::string& adsName) = 0;
    virtual void ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed);
    // OnShowCompleted runs right after a provider's show call returns, not when the ad closes.
    virtual void ShowInterstitial(std::function<void()> OnShowCompleted, std::function<void()> onAdClosed);

    bool ShowVideoAdsOutHouse(const std::function<void()>& onUserEarnedReward,
                              const std::function<void()>& onAdClosed);
    bool ShowVideoAdsInHouse(const std::function<void()>& onUserEarnedReward,
                             const std::function<void()>& onAdClosed);
    bool ShowInterstitialOutHouse(const std::function<void()>& OnShowCompleted,
                                  const std::function<void()>& onAdClosed);
    bool ShowInterstitialInHouse(const std::function<void()>& OnShowCompleted,
                                 const std::function<void()>& onAdClosed);

    // The out-house providers still alive, in list order.
    std::vector<IAdsInterface*> OutHouseProviders() const;

    // The kinds the back end is asked about: the landscape one when the screen is at least as wide as high.
    static Models::VornAdsType InterstitialKind();
    static Models::VornAdsType VideoKind();

private:
    struct Provider {
        engine::WeakRef<engine::Component> component;
        IAdsInterface* provider = nullptr;
    };
    enum class AdKind { Interstitial, Video };

    void ChooseInterstitial(Models::AdSourceType source, const std::function<void()>& OnShowCompleted,
                            const std::function<void()>& onAdClosed);
    void ChooseVideo(Models::AdSourceType source, const std::function<void()>& onUserEarnedReward,
                     const std::function<void()>& onAdClosed);
    static void Warn(const std::string& text);

    std::vector<Provider> adOutHouseController;
};

} // namespace Vorn::Ads
