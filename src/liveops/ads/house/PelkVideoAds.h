// The rewarded house video: the creative's file played, a ten-second countdown of real time, then the close
// and install buttons; a close after the countdown pays the reward.
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "engine/services/VideoPlayer.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "liveops/ads/house/HouseAdView.h"

#include <functional>
#include <memory>
#include <string>

namespace game {

class PelkVideoAds : public HouseAdView {
public:
    static constexpr float WAIT_SECONDS = 10;

    engine::WeakRef<engine::VideoPlayer> videoPlayer;
    engine::WeakRef<engine::GameObject> closeBtn;
    engine::WeakRef<engine::GameObject> installBtn;
    engine::WeakRef<engine::Text> countDownText;
    engine::WeakRef<engine::Image> countDownCircle;
    std::function<void()> onCloseAndReward;
    std::function<void()> onClose;
    float eslapseTime = 0;
    // Whatever the scene sets, the countdown makes it WAIT_SECONDS.
    float waitTime = WAIT_SECONDS;

    // As PelkInterstitialAds::Spawn, with the callbacks.
    static PelkVideoAds* Spawn(const std::string& templateName, const AdsElement& element,
                               std::function<void()> onCloseAndReward, std::function<void()> onClose);
    void Init(const AdsElement& element, std::function<void()> reward, std::function<void()> close);

    void Start() override;
    // After the whole countdown: the reward callback, then the close callback; before it only the close
    // one. Then the view goes. A second close does nothing.
    void OnClickClose();

private:
    engine::Routine CountDown();
    std::shared_ptr<engine::RenderTexture> renderTexture_;
    bool closed_ = false;
};

} // namespace game
