// A small house-ad picture placed in a screen: each time it is shown it takes an icon creative, or hides
// itself when there is none.
#pragma once

#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/RawImage.h"
#include "liveops/ads/house/HouseAdView.h"

namespace game {

class PelkAdsIcon : public HouseAdView {
public:
    engine::WeakRef<engine::RawImage> adsImage;

    void OnEnable() override;
};

} // namespace game
