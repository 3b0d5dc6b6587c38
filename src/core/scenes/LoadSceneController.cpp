// The loading overlay's bar, percentage and fades.
#include "core/scenes/LoadSceneController.h"

#include "engine/tween/Tweens.h"

#include <string>

namespace game {

// Shows load progress as a mask width and a percentage, and fades the overlay through a single
// tween. Start measures the full mask first, since each later width is a share of that size, then
// empties the bar and fades in.
void LoadSceneController::Start() {
    if (auto* rt = mask.Get()) {
        originMaskWidth = rt->sizeDelta().x;
        originMaskHeight = rt->sizeDelta().y;
    }
    UpdateLoadingBar(0);
    Fade(0, 1, static_cast<float>(FADE_SECONDS));
}

void LoadSceneController::UpdateLoadingBar(float p) {
    // In single precision, as the percentage has always been computed: 0.29 shows 29, 0.999 shows 99.
    const float percent = p * 100.0f;
    if (auto* text = loadingText.Get()) text->text = std::to_string(static_cast<int>(percent)) + "%";
    // The share is taken of the original width, so calls do not compound: a mask 200 wide is 50 at
    // p = 0.25, whatever it was before.
    if (auto* rt = mask.Get()) rt->SetSizeDelta({originMaskWidth * p, originMaskHeight});
}

void LoadSceneController::ApplyAlpha(float alpha) {
    const engine::Color colour(1, 1, 1, alpha);
    for (const auto& image : images) {
        if (auto* i = image.Get()) i->color = colour;
    }
    if (auto* text = loadingText.Get()) text->color = colour;
}

void LoadSceneController::Fade(float startAlpha, float endAlpha, float duration) {
    // A fade-out may begin while the fade-in still runs; with both alive, they would write
    // different alphas to the same images.
    fade_.Kill();
    ApplyAlpha(startAlpha);
    engine::WeakRef<LoadSceneController> self(this);
    fade_ = engine::Tweens::Value(startAlpha, endAlpha, duration,
                                  [self](float alpha) {
                                      if (auto* overlay = self.Get()) overlay->ApplyAlpha(alpha);
                                  })
                .SetEase(engine::Ease::InQuad)
                .SetClock(engine::TweenClock::Real)
                .SetTarget(static_cast<const engine::Object*>(this));
}

} // namespace game
