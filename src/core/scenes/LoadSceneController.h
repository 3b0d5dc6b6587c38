// The "LOADING" overlay: its images and percentage fade in and out together, and a bar whose width shows
// progress.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Tween.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/Text.h"

#include <vector>

namespace game {

class LoadSceneController : public engine::Component {
public:
    static constexpr double FADE_SECONDS = 0.5;

    // Scene data.
    std::vector<engine::WeakRef<engine::Image>> images;
    engine::WeakRef<engine::RectTransform> mask;
    engine::WeakRef<engine::Text> loadingText;

    float originMaskWidth = 0;
    float originMaskHeight = 0;

    // p from 0 to 1: the whole percentage with the fraction dropped, and the bar at that share of its width.
    void UpdateLoadingBar(float p);
    // White at `startAlpha` to `endAlpha` over `duration` seconds of real time, on every image and the text.
    void Fade(float startAlpha, float endAlpha, float duration);
    void FadeOut() { Fade(1, 0, static_cast<float>(FADE_SECONDS)); }

    void Start() override;

private:
    void ApplyAlpha(float alpha);
    engine::Tween fade_;
};

} // namespace game
