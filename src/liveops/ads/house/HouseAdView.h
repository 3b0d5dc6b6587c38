// What the three house-ad views share: the creative they show, and a tap on it that is reported as a click
// when the app next comes back from the background.
#pragma once

#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "liveops/ads/house/HouseAdsRecords.h"

#include <optional>

namespace game {

class HouseAdView : public engine::Component {
public:
    std::optional<AdsElement> adsData;
    // A tap is waiting to be reported.
    bool shouldUpdateAdsStatus = false;

    // A tap on the creative (the video's install button too): marks the click and opens the campaign's
    // link when it is one a tap may open.
    void OnClickAds();

    void Awake() override;
    void OnDestroy() override;

private:
    // Each tap is reported at most once, on the next resume.
    void OnResume();
    engine::Event<bool>::Token pauseToken_ = 0;
};

} // namespace game
