// The "LOADING" overlay: a full-screen panel, a bar whose fill area widens with progress, a percentage.
#include "content/scenes/LoadingScene.h"

#include "content/scenes/SceneParts.h"
#include "core/ids/Constants.h"
#include "core/scenes/LoadSceneController.h"
#include "core/scenes/LoadingController.h"
#include "engine/scene/Engine.h"

namespace game {

// Registers a builder for the loading overlay; its objects are made when that builder runs. It
// lays out the backdrop, bar and percentage label, then hands them to the LoadSceneController on
// the canvas. LOADING_ORDER (900) draws it over the island curtain (500) and under the clock's
// prompt (1000).
void RegisterLoadingScene() {
    using namespace sceneparts;
    engine::Engine::Current().RegisterScene(Constants::SceneName::LOADING, [] {
        auto* canvas = OverlayCanvas("LoadingCanvas", nullptr, LOADING_ORDER);
        canvas->AddComponent<LoadingController>();
        auto* overlay = canvas->AddComponent<LoadSceneController>();
        auto* background = Panel("Background", canvas, engine::Color::white());

        auto* bar = UiObject("Bar", canvas);
        auto& barRect = engine::RectTransform::Of(bar);
        barRect.SetSizeDelta({600, 36});
        barRect.SetAnchoredPosition({0, -240});
        auto* barImage = bar->AddComponent<engine::Image>();

        // The fill area grows from the bar's left edge.
        auto* mask = UiObject("Mask", bar);
        auto& maskRect = engine::RectTransform::Of(mask);
        // Both anchors share one point, so the size delta is the real size; with the pivot at x 0,
        // a width of 300 would cover the bar's left half.
        maskRect.SetAnchors({0, 0.5f}, {0, 0.5f});
        maskRect.SetPivot({0, 0.5f});
        maskRect.SetSizeDelta({600, 36});
        maskRect.SetAnchoredPosition({0, 0});
        mask->AddComponent<engine::Image>()->color = engine::Color(0.35f, 0.75f, 0.3f, 1);

        auto* text = Label("LoadingText", canvas, {0, -190}, 30);
        text->text = "0%";

        overlay->images = {background, barImage};
        // Points at the component on Mask, not a local copy, so it outlives this builder.
        overlay->mask = &maskRect;
        overlay->loadingText = text;
    });
}

} // namespace game
