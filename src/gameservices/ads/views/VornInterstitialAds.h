// A full-screen image house ad whose close button appears after a countdown.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/RawImage.h"
#include "engine/ui/canvas/Text.h"
#include "gameservices/ads/VornAdsData.h"

#include <functional>
#include <optional>
#include <string>

namespace Vorn::Ads {

class VornInterstitialAds : public engine::Component {
public:
    std::optional<Models::VornAdsData> adsData;
    std::function<void()> onClose;

    engine::WeakRef<engine::RawImage> adsImage;
    engine::WeakRef<engine::GameObject> closeBtn;
    engine::WeakRef<engine::Text> countDownText;
    engine::WeakRef<engine::Image> countDownCircle;

    float eslapseTime = 0;
    const float waitTime = 5;

    // A copy of the template (an engine template whose root holds this view), given the creative and
    // the close callback. Throws std::runtime_error when there is no such template or view.
    static VornInterstitialAds* Spawn(const std::string& templateName, const Models::VornAdsData& adsData,
                                      std::function<void()> onClose);
    void Init(const Models::VornAdsData& data, std::function<void()> close);

    void Start() override;

    // Reports the click and opens the install link; the view stays.
    void OnClickAds();
    // Raises the close notice, removes the view, then calls onClose.
    void OnClickClose();

private:
    engine::Routine CountDown();
    bool closed_ = false;
};

} // namespace Vorn::Ads
