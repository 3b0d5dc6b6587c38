// A full-screen video house ad: its countdown earns the reward and then offers close and install.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "engine/services/VideoPlayer.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/RawImage.h"
#include "engine/ui/canvas/Text.h"
#include "gameservices/ads/VornAdsData.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Vorn::Ads {

class VornVideoAds : public engine::Component {
public:
    std::optional<Models::VornAdsData> adsData;
    std::function<void()> onUserEarnedReward;
    std::function<void()> onClose;

    // The player sits on the object of the raw image it renders into.
    engine::WeakRef<engine::VideoPlayer> videoPlayer;
    engine::WeakRef<engine::GameObject> closeBtn;
    engine::WeakRef<engine::GameObject> installBtn;
    engine::WeakRef<engine::Text> countDownText;
    engine::WeakRef<engine::Image> countDownCircle;

    std::shared_ptr<engine::RenderTexture> renderTexture;
    const int width = 1920;
    const int height = 1080;

    float eslapseTime = 0;
    const float waitTime = 15;

    // A copy of the template given the creative and both callbacks. Throws std::runtime_error when
    // there is no such template or view.
    static VornVideoAds* Spawn(const std::string& templateName, const Models::VornAdsData& element,
                               std::function<void()> onUserEarnedReward, std::function<void()> onClose);
    void Init(const Models::VornAdsData& element, std::function<void()> reward, std::function<void()> close);

    void Start() override;

    void OnClickAds();
    // Frees the render target, removes the view, raises the close notice, then calls onClose.
    void OnClickClose();

private:
    engine::Routine CountDown();
    bool closed_ = false;
};

} // namespace Vorn::Ads
