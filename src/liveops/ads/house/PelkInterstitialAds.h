// The full-screen picture house ad: its close button appears after a countdown of real seconds.
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/RawImage.h"
#include "engine/ui/canvas/Text.h"
#include "liveops/ads/house/HouseAdView.h"

#include <string>

namespace game {

class PelkInterstitialAds : public HouseAdView {
public:
    engine::WeakRef<engine::RawImage> adsImage;
    engine::WeakRef<engine::GameObject> closeBtn;
    engine::WeakRef<engine::Text> countDownText;
    engine::WeakRef<engine::Image> countDownCircle; // radial fill
    float eslapseTime = 0;
    float waitTime = 3; // scene-set

    // A copy of the template's object at the scene's root, given the creative; none (logged) when there
    // is no such template or it holds no view.
    static PelkInterstitialAds* Spawn(const std::string& templateName, const AdsElement& element);
    void Init(const AdsElement& element);

    void Start() override;
    // Removes the view; no callback.
    void OnClickClose();

private:
    engine::Routine CountDown();
};

} // namespace game
