// The full-screen image house ad.
#include "gameservices/ads/views/VornInterstitialAds.h"

#include "engine/scene/Engine.h"
#include "gameservices/ads/AdInhouseController.h"
#include "gameservices/ads/VornAds.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace Vorn::Ads {

namespace {

// Shows a full-screen picture that can be closed after five seconds. Spawn copies a template,
// finds the view in it and hands over the creative and the callback through Init; Start then sets
// the picture and begins the countdown, which ends by swapping the circle for the close button.
// Closing raises the notice, destroys the view and calls back. Scene parts are held by weak
// references, and each use checks that the part is still there.
void SetActive(const engine::WeakRef<engine::GameObject>& object, bool active) {
    if (engine::GameObject* go = object.Get()) go->SetActive(active);
}

} // namespace

VornInterstitialAds* VornInterstitialAds::Spawn(const std::string& templateName,
                                                const Models::VornAdsData& adsData,
                                                std::function<void()> onClose) {
    engine::Engine& engine = engine::Engine::Current();
    if (!engine.HasTemplate(templateName))
        throw std::runtime_error("No interstitial view template \"" + templateName + "\"");
    engine::GameObject* root = engine.Instantiate(templateName);
    VornInterstitialAds* view = root ? root->GetComponentInChildren<VornInterstitialAds>(true) : nullptr;
    if (!view) {
        // The copy is already in the scene, so it is removed before throwing; otherwise a covering
        // canvas would stay with nothing to close it.
        if (root) engine::Object::Destroy(root);
        throw std::runtime_error("Template \"" + templateName + "\" holds no interstitial view");
    }
    view->Init(adsData, std::move(onClose));
    return view;
}

// Has to come before Start, which reads adsData to choose the picture.
void VornInterstitialAds::Init(const Models::VornAdsData& data, std::function<void()> close) {
    adsData = data;
    onClose = std::move(close);
}

void VornInterstitialAds::Start() {
    if (adsData) {
        if (engine::RawImage* image = adsImage.Get()) {
            // The drawer decodes the file into the picture.
            if (adsData->IsAdsAvaiable()) {
                image->texture = adsData->filePath;
            } else {
                // Only the picture is switched off; the countdown still runs, so the player can
                // always get to the close button.
                image->gameObject()->SetActive(false);
            }
        }
    }
    StartCoroutine(CountDown());
}

// With a wait of 5 the loop makes five passes: the number reads 5, 4, 3, 2, 1 and the fill goes 1,
// 0.8, 0.6, 0.4, 0.2. After the fifth second the elapsed time is 5 and the loop ends, so 0 is
// never shown.
engine::Routine VornInterstitialAds::CountDown() {
    eslapseTime = 0;
    SetActive(closeBtn, false);
    if (engine::Image* circle = countDownCircle.Get()) circle->gameObject()->SetActive(true);
    while (eslapseTime < waitTime) {
        if (engine::Text* text = countDownText.Get())
            text->text = std::to_string(static_cast<int>(std::floor(waitTime - eslapseTime)));
        if (engine::Image* circle = countDownCircle.Get()) circle->SetFillAmount(1 - eslapseTime / waitTime);
        // Real time: the countdown runs on while the game's time scale is 0.
        co_await engine::WaitSecondsRealtime{1};
        eslapseTime += 1;
    }
    if (engine::Image* circle = countDownCircle.Get()) circle->gameObject()->SetActive(false);
    SetActive(closeBtn, true);
}

void VornInterstitialAds::OnClickAds() {
    if (adsData) AdInhouseController::ClickFromView(*adsData);
}

void VornInterstitialAds::OnClickClose() {
    if (closed_) return; // a second tap in the same frame must not close twice
    closed_ = true;
    AdInhouseController* controller = AdInhouseController::Instance();
    if (controller && adsData) controller->OnCLoseAd(*adsData);
    // Moved to a local so that the callback can still be called after the view has been given up
    // for destruction.
    std::function<void()> close = std::move(onClose);
    engine::Object::Destroy(gameObject());
    if (close) close();
}

} // namespace Vorn::Ads
