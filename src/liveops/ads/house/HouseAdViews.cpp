// The house-ad views: the full-screen picture, the rewarded video and the icon.
#include "engine/base/DotNetFormat.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Engine.h"
#include "liveops/ads/house/PelkAdsController.h"
#include "liveops/ads/house/PelkAdsIcon.h"
#include "liveops/ads/house/PelkInterstitialAds.h"
#include "liveops/ads/house/PelkVideoAds.h"

#include <cmath>
#include <utility>

namespace game {

namespace {

// Puts downloaded house-ad creatives on screen. For the two full-screen views, Spawn copies a
// template and passes the creative through Init; Start then loads the file and runs CountDown,
// which ends by bringing up the close button. Closing destroys the copy, and the video runs its
// callbacks on the way. The icon draws a creative from the controller whenever it is enabled, and
// hides itself when there is none.
void SetActive(const engine::WeakRef<engine::GameObject>& object, bool active) {
    if (engine::GameObject* go = object.Get()) go->SetActive(active);
}

void ShowCircle(const engine::WeakRef<engine::Image>& circle, bool shown) {
    if (engine::Image* image = circle.Get()) image->gameObject()->SetActive(shown);
}

// The copy's view, or none (logged, the copy removed) when the template is missing or holds none.
template <class View> View* Copy(const std::string& templateName, const char* kind) {
    engine::Engine& engine = engine::Engine::Current();
    if (templateName.empty() || !engine.HasTemplate(templateName)) {
        engine::Log::Error(std::string("No house-ad ")
                               .append(kind)
                               .append(" template \"")
                               .append(templateName)
                               .append("\""));
        return nullptr;
    }
    // The view may sit below the root of the copy, so a copy without one is destroyed by its root;
    // otherwise it would stay in the scene with nobody holding it.
    engine::GameObject* root = engine.Instantiate(templateName);
    View* view = root != nullptr ? root->GetComponentInChildren<View>(true) : nullptr;
    if (view == nullptr) {
        if (root != nullptr) engine::Object::Destroy(root);
        engine::Log::Error(
            std::string("The template \"").append(templateName).append("\" holds no ").append(kind));
        return nullptr;
    }
    return view;
}

} // namespace

// ---- the full-screen picture

PelkInterstitialAds* PelkInterstitialAds::Spawn(const std::string& templateName, const AdsElement& element) {
    PelkInterstitialAds* view = Copy<PelkInterstitialAds>(templateName, "interstitial");
    // Init has to come before Start, which reads adsData to choose the picture.
    if (view != nullptr) view->Init(element);
    return view;
}

void PelkInterstitialAds::Init(const AdsElement& element) {
    adsData = element;
}

void PelkInterstitialAds::Start() {
    if (engine::RawImage* image = adsImage.Get()) {
        // The drawer decodes the file into the picture.
        if (adsData && adsData->IsAdsAvaiable()) {
            image->texture = adsData->GetAdsPath();
        } else {
            image->gameObject()->SetActive(false);
        }
    }
    // Runs even when the picture was hidden above, because only the end of the countdown brings up
    // the close button.
    StartCoroutine(CountDown());
}

// With a waitTime of 5 the passes show 5, 4, 3, 2, 1 and fill the circle to 1, 0.8, 0.6, 0.4, 0.2;
// the close button follows after the fifth wait. A waitTime of 0 skips the loop, and with it the
// division, and shows the button at once.
engine::Routine PelkInterstitialAds::CountDown() {
    eslapseTime = 0;
    SetActive(closeBtn, false);
    ShowCircle(countDownCircle, true);
    while (eslapseTime < waitTime) {
        if (engine::Text* text = countDownText.Get())
            text->text = std::to_string(static_cast<int>(std::floor(waitTime - eslapseTime)));
        if (engine::Image* circle = countDownCircle.Get()) circle->SetFillAmount(1 - eslapseTime / waitTime);
        // Real time: the countdown runs on while the game's time scale is 0.
        co_await engine::WaitSecondsRealtime{1};
        eslapseTime += 1;
    }
    ShowCircle(countDownCircle, false);
    SetActive(closeBtn, true);
}

void PelkInterstitialAds::OnClickClose() {
    engine::Object::Destroy(gameObject());
}

// ---- the rewarded video

PelkVideoAds* PelkVideoAds::Spawn(const std::string& templateName, const AdsElement& element,
                                  std::function<void()> onCloseAndReward, std::function<void()> onClose) {
    PelkVideoAds* view = Copy<PelkVideoAds>(templateName, "video");
    if (view != nullptr) view->Init(element, std::move(onCloseAndReward), std::move(onClose));
    return view;
}

void PelkVideoAds::Init(const AdsElement& element, std::function<void()> reward,
                        std::function<void()> close) {
    adsData = element;
    onCloseAndReward = std::move(reward);
    onClose = std::move(close);
}

void PelkVideoAds::Start() {
    engine::VideoPlayer* player = videoPlayer.Get();
    if (player != nullptr && adsData && adsData->IsAdsAvaiable()) {
        player->url = adsData->GetAdsPath();
        // The player draws into its target; the screen's picture stays the template's, since this platform's
        // player shows no frames and a target's name is no picture the drawer could find.
        renderTexture_ = engine::RenderTexture::Create(1280, 720);
        // The view and the player both hold the target from here on, so OnClickClose lets go of it
        // in both.
        player->targetTexture = renderTexture_;
        player->Play();
    }
    // The countdown is not tied to playback: it runs its full time even when there is no player or
    // no usable file.
    StartCoroutine(CountDown());
}

engine::Routine PelkVideoAds::CountDown() {
    eslapseTime = 0;
    waitTime = WAIT_SECONDS;
    SetActive(closeBtn, false);
    while (eslapseTime < waitTime) {
        if (engine::Text* text = countDownText.Get())
            text->text = engine::DotNetFormat::Format("{0}", static_cast<double>(waitTime - eslapseTime));
        if (engine::Image* circle = countDownCircle.Get()) circle->SetFillAmount(1 - eslapseTime / waitTime);
        co_await engine::WaitSecondsRealtime{1};
        eslapseTime += 1;
    }
    ShowCircle(countDownCircle, false);
    SetActive(closeBtn, true);
    SetActive(installBtn, true);
}

void PelkVideoAds::OnClickClose() {
    if (closed_) return; // a second tap in the same frame must not pay twice
    closed_ = true;
    if (engine::VideoPlayer* player = videoPlayer.Get()) {
        player->Stop();
        player->targetTexture.reset();
    }
    renderTexture_.reset();
    // The callbacks are moved to locals and the result is worked out before Destroy, so nothing
    // below reads the view's members once it is on its way out.
    std::function<void()> reward = std::move(onCloseAndReward);
    std::function<void()> close = std::move(onClose);
    // A finished countdown leaves eslapseTime at waitTime or just above, which passes. With a
    // waitTime of 30, a close at 30 is paid, while one at 29 only runs the close callback.
    const bool earned = eslapseTime > waitTime - 1;
    engine::Object::Destroy(gameObject());
    if (earned && reward) reward();
    if (close) close();
}

// ---- the icon

void PelkAdsIcon::OnEnable() {
    PelkAdsController* controller = PelkAdsController::Instance();
    std::vector<AdsElement> candidates;
    if (controller != nullptr) candidates = controller->GetAdsElementWithType(AdsElement::ICON);
    if (candidates.empty()) {
        gameObject()->SetActive(false);
        return;
    }
    // The draw relies on Range leaving out its upper bound; the size itself would be one past the
    // last candidate.
    const AdsElement& picked = candidates[static_cast<std::size_t>(
        engine::Random::Instance().Range(0, static_cast<std::int32_t>(candidates.size())))];
    if (!picked.IsAdsAvaiable()) {
        gameObject()->SetActive(false);
        return;
    }
    adsData = picked;
    if (engine::RawImage* image = adsImage.Get()) image->texture = picked.GetAdsPath();
    // The controller cannot be null here, since without one the candidates stay empty and the
    // method has returned. The id sent is the campaign's, put there by GetAdsElementWithType.
    controller->UpdateAdsCampaign(picked.id, AdsCampaignStatus::ACT_SHOWN, picked.TypeNumber());
}

} // namespace game
