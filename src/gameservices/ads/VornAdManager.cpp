// The ad router.
#include "gameservices/ads/VornAdManager.h"

#include "engine/scene/GameObject.h"
#include "gameservices/ads/AdInhouseController.h"
#include "gameservices/ads/VornAds.h"
#include "gameservices/ads/VornAdsStore.h"
#include "gameservices/core/VornCoreBase.h"

#include <utility>

namespace Vorn::Ads {

using Models::AdSourceType;
using Models::VornAdsType;

// Routes each request for an interstitial or a rewarded video to one of two sources. A show call
// asks the back end for the source, the answer arrives in ChooseInterstitial or ChooseVideo, and
// these try the named source first and the other one after it. The four InHouse and OutHouse
// methods return true once they have handed the request to a provider, which is what stops the
// fallback. Start has to run before out-house providers can be found, and providers are held
// weakly, since they may be destroyed at any moment between two requests.
VornAdsType VornAdManager::InterstitialKind() {
    return Models::VornAdsStore::IsDovuScape() ? VornAdsType::AdFullLandscape : VornAdsType::AdFullPortrait;
}

VornAdsType VornAdManager::VideoKind() {
    return Models::VornAdsStore::IsDovuScape() ? VornAdsType::VideoAdLandscape : VornAdsType::VideoAdPortrait;
}

void VornAdManager::Start() {
    // Clearing first keeps a repeated Start from listing the same provider twice.
    adOutHouseController.clear();
    for (engine::Component* component : gameObject()->GetComponentsInChildren<engine::Component>()) {
        // The house-ad controller is reached through its own field; listed here too, it would be
        // tried as an out-house provider and defeat the choice of source.
        if (dynamic_cast<AdInhouseController*>(component)) continue;
        if (auto* provider = dynamic_cast<IAdsInterface*>(component))
            adOutHouseController.push_back({engine::WeakRef<engine::Component>(component), provider});
    }
}

// Builds a fresh list on each call, leaving out entries whose component is gone. The pointers do
// not keep their components alive, so use the list at once and do not store it.
std::vector<IAdsInterface*> VornAdManager::OutHouseProviders() const {
    std::vector<IAdsInterface*> live;
    for (const Provider& entry : adOutHouseController)
        if (entry.component.Get()) live.push_back(entry.provider);
    return live;
}

// True as soon as one source is ready, whichever the back end would name. A show call can still
// fall back to that source, so the answer does not depend on the kind's ad source.
bool VornAdManager::IsInterstitialReady() {
    for (IAdsInterface* provider : OutHouseProviders())
        if (provider->IsInterstitialAdsReady()) return true;
    AdInhouseController* house = adInhouseController.Get();
    return house && house->IsInterstitialAdsReady();
}

bool VornAdManager::IsRewardVideoAdsReady() {
    for (IAdsInterface* provider : OutHouseProviders())
        if (provider->IsVideoRewardAdsReady()) return true;
    AdInhouseController* house = adInhouseController.Get();
    return house && house->IsVideoRewardAdsReady();
}

void VornAdManager::ShowInterstitial(std::function<void()> OnShowCompleted,
                                     std::function<void()> onAdClosed) {
    // Without house ads there is nothing to choose between, so the request skips the back end and
    // its delay. The result is dropped: with no provider ready the call ends silently.
    if (!adInhouseController.Get()) {
        ShowInterstitialOutHouse(OnShowCompleted, onAdClosed);
        return;
    }
    // The answer may come after this router has been destroyed. The weak reference then turns it
    // into nothing: no ad is shown and neither callback runs.
    engine::WeakRef<VornAdManager> self(this);
    VornAds::GetAdSource(InterstitialKind(), [self, OnShowCompleted = std::move(OnShowCompleted),
                                              onAdClosed = std::move(onAdClosed)](AdSourceType source) {
        if (VornAdManager* router = self.Get())
            router->ChooseInterstitial(source, OnShowCompleted, onAdClosed);
    });
}

void VornAdManager::ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) {
    if (!adInhouseController.Get()) {
        ShowVideoAdsOutHouse(onUserEarnedReward, onAdClosed);
        return;
    }
    // Held weakly for the same reason as in ShowInterstitial; the reward callback is lost too if
    // the router goes before the answer.
    engine::WeakRef<VornAdManager> self(this);
    VornAds::GetAdSource(VideoKind(), [self, onUserEarnedReward = std::move(onUserEarnedReward),
                                       onAdClosed = std::move(onAdClosed)](AdSourceType source) {
        if (VornAdManager* router = self.Get()) router->ChooseVideo(source, onUserEarnedReward, onAdClosed);
    });
}

// Any answer other than in-house counts as out-house, the safe side: mediation first, house ads after.
void VornAdManager::ChooseInterstitial(AdSourceType source, const std::function<void()>& OnShowCompleted,
                                       const std::function<void()>& onAdClosed) {
    AdInhouseController* house = adInhouseController.Get();
    if (source == AdSourceType::InHouse) {
        if (ShowInterstitialInHouse(OnShowCompleted, onAdClosed)) return;
        // The house ads were named but had nothing ready, so they are told to load for a later
        // request, while this one goes to the out-house providers.
        if (house) house->LoadInterstitial();
        ShowInterstitialOutHouse(OnShowCompleted, onAdClosed);
        return;
    }
    // The callbacks travel by const reference and are copied into the provider's show call, so a
    // source that declines leaves them intact for the next one.
    if (ShowInterstitialOutHouse(OnShowCompleted, onAdClosed)) return;
    Warn("No Ads OutHouse");
    if (ShowInterstitialInHouse(OnShowCompleted, onAdClosed)) return;
    Warn("No Ads Inhouse");
    // The house ads may have gone meanwhile: ask the one still there.
    if ((house = adInhouseController.Get())) house->LoadInterstitial();
}

// Follows the same order as ChooseInterstitial, but logs no warnings. In the out-house case the
// house ads are told to load only after both sources had nothing to show.
void VornAdManager::ChooseVideo(AdSourceType source, const std::function<void()>& onUserEarnedReward,
                                const std::function<void()>& onAdClosed) {
    if (source == AdSourceType::InHouse) {
        if (ShowVideoAdsInHouse(onUserEarnedReward, onAdClosed)) return;
        if (AdInhouseController* house = adInhouseController.Get()) house->LoadRewardedVideo();
        ShowVideoAdsOutHouse(onUserEarnedReward, onAdClosed);
        return;
    }
    if (ShowVideoAdsOutHouse(onUserEarnedReward, onAdClosed)) return;
    if (ShowVideoAdsInHouse(onUserEarnedReward, onAdClosed)) return;
    if (AdInhouseController* house = adInhouseController.Get()) house->LoadRewardedVideo();
}

bool VornAdManager::ShowInterstitialOutHouse(const std::function<void()>& OnShowCompleted,
                                             const std::function<void()>& onAdClosed) {
    // The first ready provider in list order wins and the rest are not asked: with A not ready and
    // B and C ready, B shows the ad.
    for (IAdsInterface* provider : OutHouseProviders()) {
        if (!provider->IsInterstitialAdsReady()) continue;
        provider->ShowInterstitial(onAdClosed);
        if (OnShowCompleted) OnShowCompleted();
        return true;
    }
    return false;
}

bool VornAdManager::ShowInterstitialInHouse(const std::function<void()>& OnShowCompleted,
                                            const std::function<void()>& onAdClosed) {
    AdInhouseController* house = adInhouseController.Get();
    // Readiness is checked before the show call, so false means that nothing was started and the
    // caller may try the other source without showing two ads.
    if (!house || !house->IsInterstitialAdsReady()) return false;
    house->ShowInterstitial(onAdClosed);
    if (OnShowCompleted) OnShowCompleted();
    return true;
}

bool VornAdManager::ShowVideoAdsOutHouse(const std::function<void()>& onUserEarnedReward,
                                         const std::function<void()>& onAdClosed) {
    for (IAdsInterface* provider : OutHouseProviders()) {
        if (!provider->IsVideoRewardAdsReady()) continue;
        // The reward callback is only passed on. Returning true means the video was requested, not
        // that the reward was earned.
        provider->ShowVideoAds(onUserEarnedReward, onAdClosed);
        return true;
    }
    return false;
}

bool VornAdManager::ShowVideoAdsInHouse(const std::function<void()>& onUserEarnedReward,
                                        const std::function<void()>& onAdClosed) {
    AdInhouseController* house = adInhouseController.Get();
    if (!house || !house->IsVideoRewardAdsReady()) return false;
    house->ShowVideoAds(onUserEarnedReward, onAdClosed);
    return true;
}

// The warning is dropped when no client component exists.
void VornAdManager::Warn(const std::string& text) {
    if (VornCoreBase* client = VornCoreBase::GetInstance()) client->LogWarning(text);
}

} // namespace Vorn::Ads
