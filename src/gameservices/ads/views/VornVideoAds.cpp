// The full-screen video house ad.
#include "gameservices/ads/views/VornVideoAds.h"

#include "engine/base/DotNetFormat.h"
#include "engine/scene/Engine.h"
#include "gameservices/ads/AdInhouseController.h"
#include "gameservices/ads/VornAds.h"

#include <stdexcept>
#include <utility>

namespace Vorn::Ads {

namespace {

// Plays a video full screen and grants a reward after fifteen seconds. Spawn copies a template and
// passes the creative and both callbacks through Init; Start points the player at the file and at
// a render texture that the raw image shows, then starts the countdown. Its end reveals the close
// and install buttons and calls the reward callback. Closing stops the player, lets go of the
// texture and calls back.
void SetActive(const engine::WeakRef<engine::GameObject>& object, bool active) {
    if (engine::GameObject* go = object.Get()) go->SetActive(active);
}

} // namespace

VornVideoAds* VornVideoAds::Spawn(const std::string& templateName, const Models::VornAdsData& element,
                                  std::function<void()> onUserEarnedReward, std::function<void()> onClose) {
    engine::Engine& engine = engine::Engine::Current();
    if (!engine.HasTemplate(templateName))
        throw std::runtime_error("No video view template \"" + templateName + "\"");
    engine::GameObject* root = engine.Instantiate(templateName);
    VornVideoAds* view = root ? root->GetComponentInChildren<VornVideoAds>(true) : nullptr;
    if (!view) {
        // A copy without a view could never be closed, so it is destroyed before the error is
        // thrown.
        if (root) engine::Object::Destroy(root);
        throw std::runtime_error("Template \"" + templateName + "\" holds no video view");
    }
    view->Init(element, std::move(onUserEarnedReward), std::move(onClose));
    return view;
}

// Stores the creative and callbacks before Start and the countdown use them.
void VornVideoAds::Init(const Models::VornAdsData& element, std::function<void()> reward,
                        std::function<void()> close) {
    adsData = element;
    onUserEarnedReward = std::move(reward);
    onClose = std::move(close);
}

void VornVideoAds::Start() {
    engine::VideoPlayer* player = videoPlayer.Get();
    // If the file is gone, no texture is created and nothing is given to the player, but the
    // countdown below runs all the same and still ends in the reward.
    if (player && adsData && adsData->IsAdsAvaiable()) {
        player->url = adsData->filePath;
        renderTexture = engine::RenderTexture::Create(width, height);
        // The raw image refers to the render texture by name, while the player gets the object
        // itself, so both meet on the same target.
        if (auto* image = player->gameObject()->GetComponent<engine::RawImage>())
            image->texture = renderTexture->name;
        player->targetTexture = renderTexture;
    }
    StartCoroutine(CountDown());
}

// Fifteen passes of one real second each: the number runs from 15 down to 1 and the fill from 1 to
// 1/15. At 9 seconds elapsed it reads 6 with a fill of 0.4.
engine::Routine VornVideoAds::CountDown() {
    eslapseTime = 0;
    SetActive(closeBtn, false);
    while (eslapseTime < waitTime) {
        if (engine::Text* text = countDownText.Get())
            text->text = engine::DotNetFormat::Format("{0}", static_cast<double>(waitTime - eslapseTime));
        if (engine::Image* circle = countDownCircle.Get()) circle->SetFillAmount(1 - eslapseTime / waitTime);
        co_await engine::WaitSecondsRealtime{1};
        eslapseTime += 1;
    }
    if (engine::Image* circle = countDownCircle.Get()) circle->gameObject()->SetActive(false);
    // The buttons appear before the reward callback runs, so they do not depend on what it does.
    SetActive(closeBtn, true);
    SetActive(installBtn, true);
    // Earned when the countdown ends, whether or not the video has finished.
    if (onUserEarnedReward) onUserEarnedReward();
}

void VornVideoAds::OnClickAds() {
    if (adsData) AdInhouseController::ClickFromView(*adsData);
}

void VornVideoAds::OnClickClose() {
    // The first tap wins; a repeat must not raise the close notice again.
    if (closed_) return;
    closed_ = true;
    // The player and the view each hold a shared reference to the texture, so both are dropped
    // here; the player is stopped first so it is not still drawing into it.
    if (engine::VideoPlayer* player = videoPlayer.Get()) {
        player->Stop();
        player->targetTexture.reset();
    }
    renderTexture.reset();
    // Taken out of the view before the destruction, so the callback outlives it.
    std::function<void()> close = std::move(onClose);
    engine::Object::Destroy(gameObject());
    AdInhouseController* controller = AdInhouseController::Instance();
    if (controller && adsData) controller->OnCLoseAd(*adsData);
    if (close) close();
}

} // namespace Vorn::Ads
