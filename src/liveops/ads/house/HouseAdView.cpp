// The house-ad views' click report.
#include "liveops/ads/house/HouseAdView.h"

#include "engine/scene/Application.h"
#include "engine/scene/Engine.h"
#include "engine/scene/WeakRef.h"
#include "liveops/ads/house/PelkAdsController.h"

namespace game {

// Turns a tap on a house ad into a click report sent when the player comes back. OnClickAds raises
// a flag and opens the link; the pause subscription made in Awake then leads to OnResume, which
// lowers the flag and reports through the controller.
void HouseAdView::Awake() {
    engine::WeakRef<HouseAdView> self(this);
    pauseToken_ = engine::Application::pauseNotice().Subscribe(
        [self](bool paused) {
            HouseAdView* view = self.Get();
            if (view != nullptr && !paused) view->OnResume();
        },
        Lifetime());
}

void HouseAdView::OnDestroy() {
    if (engine::Engine::HasCurrent()) engine::Application::pauseNotice().Unsubscribe(pauseToken_);
}

void HouseAdView::OnClickAds() {
    shouldUpdateAdsStatus = true;
    if (adsData) PelkAdsController::OpenTarget(adsData->targetUrl);
}

void HouseAdView::OnResume() {
    if (!shouldUpdateAdsStatus) return;
    shouldUpdateAdsStatus = false;
    // The flag is already lowered here, so a tap on a view without a creative is dropped.
    if (!adsData) return;
    if (PelkAdsController* controller = PelkAdsController::Instance())
        controller->UpdateAdsCampaign(adsData->id, AdsCampaignStatus::ACT_CLICKED, adsData->TypeNumber());
}

} // namespace game
