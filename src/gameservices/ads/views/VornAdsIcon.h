// A small house-ad icon that fills itself from the icon slot a fixed delay after it starts.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/RawImage.h"
#include "gameservices/ads/VornAdsData.h"

#include <cstdint>
#include <optional>

namespace Vorn::Ads {

class VornAdsIcon : public engine::Component {
public:
    std::optional<Models::VornAdsData> adsData;
    engine::WeakRef<engine::RawImage> adsImage;
    engine::WeakRef<engine::GameObject> iconBackground;
    std::int32_t delay = 10; // seconds of real time

    void Start() override;
    // Reports the click and opens the install link; raises no click notice.
    void OnClickAds();

private:
    engine::Routine Fill();
    void Show(const Models::VornAdsData& entry);
    void SetVisible(bool visible);
};

} // namespace Vorn::Ads
