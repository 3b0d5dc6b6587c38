// The house-ad icon.
#include "gameservices/ads/views/VornAdsIcon.h"

#include "gameservices/ads/AdInhouseController.h"
#include "gameservices/ads/AdLinks.h"
#include "gameservices/ads/VornAds.h"

namespace Vorn::Ads {

// Fills the icon once per start: a coroutine hides it, waits, then looks up a cached creative. If
// there is one, ShowAd hands it back through a callback that sets the picture; if not, a load is
// requested and the icon stays hidden for this run. A click uses the creative kept by the lookup.
void VornAdsIcon::Start() {
    StartCoroutine(Fill());
}

engine::Routine VornAdsIcon::Fill() {
    SetVisible(false);
    co_await engine::WaitSecondsRealtime{static_cast<double>(delay)};
    AdInhouseController* controller = AdInhouseController::Instance();
    // Without a controller the routine ends for good, leaving the icon hidden.
    if (!controller) co_return;
    adsData = controller->GetAdsData(Models::VornAdsType::Icon);
    if (adsData) {
        // ShowAd reports the show and asks for the next icon campaign.
        controller->ShowAd(Models::VornAdsType::Icon,
                           [this](const Models::VornAdsData& entry) { Show(entry); });
    } else {
        SetVisible(false);
        controller->LoadAds(Models::VornAdsType::Icon);
    }
}

void VornAdsIcon::Show(const Models::VornAdsData& entry) {
    // The file may have gone since the lookup (a folder clean-up).
    if (!entry.IsAdsAvaiable()) {
        SetVisible(false);
        return;
    }
    // The texture is set before the icon becomes visible, so no old picture shows.
    if (engine::RawImage* image = adsImage.Get()) image->texture = entry.filePath;
    SetVisible(true);
}

void VornAdsIcon::SetVisible(bool visible) {
    if (engine::GameObject* background = iconBackground.Get()) background->SetActive(visible);
}

void VornAdsIcon::OnClickAds() {
    // Empty until the delay has passed and a creative was found.
    if (!adsData) return;
    VornAds::ActionAds(Models::ActionAdsData::AdsActionType::Click, adsData->type, adsData->id, {}, {});
    AdLinks::OpenLink(adsData->urlRedirect);
}

} // namespace Vorn::Ads
