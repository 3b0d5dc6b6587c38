// The interface's per-frame costs on a busy screen: a ray cast at a touch among 2,000 graphics (several
// panels, a scrolling list of 200 rows in a vertical group, a grid), and the canvas pass (layout and
// rectangle resolution) that runs twice a frame.
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasUpdateService.h"
#include "engine/ui/canvas/GraphicRaycaster.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/RectMask2D.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "engine/ui/widgets/ScrollRect.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

using namespace engine;

RectTransform& Rect(GameObject* parent, Vector2 pos, Vector2 size) {
    auto& rt = RectTransform::Of(GameObject::Create("r", parent));
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
    return rt;
}

// About 2,000 graphics over three canvases.
void BuildScreen() {
    for (int c = 0; c < 3; ++c) {
        auto* canvas = GameObject::Create("canvas" + std::to_string(c));
        canvas->AddComponent<Canvas>()->sortingOrder = c;
        canvas->AddComponent<GraphicRaycaster>();
        for (int p = 0; p < 5; ++p) {
            auto& panel = Rect(canvas, {p * 40.0f - 80, 0}, {300, 500});
            panel.gameObject()->AddComponent<Image>();
            for (int i = 0; i < 40; ++i) {
                auto& icon =
                    Rect(panel.gameObject(), {(i % 5) * 50.0f - 100, (i / 5) * 50.0f - 200}, {40, 40});
                icon.gameObject()->AddComponent<Image>();
                Rect(icon.gameObject(), {0, -15}, {40, 12}).gameObject()->AddComponent<Text>()->text = "x12";
            }
        }
    }
    auto* canvas = GameObject::Create("list canvas");
    canvas->AddComponent<Canvas>()->sortingOrder = 10;
    canvas->AddComponent<GraphicRaycaster>();
    auto& view = Rect(canvas, {0, 0}, {400, 600});
    view.gameObject()->AddComponent<Image>();
    view.gameObject()->AddComponent<RectMask2D>();
    auto* scroll = view.gameObject()->AddComponent<ScrollRect>();
    auto& content = RectTransform::Of(GameObject::Create("content", view.gameObject()));
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.gameObject()->AddComponent<VerticalLayoutGroup>()->childForceExpandHeight = false;
    content.gameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = &content;
    for (int i = 0; i < 200; ++i) {
        auto& row = Rect(content.gameObject(), {}, {400, 80});
        row.gameObject()->AddComponent<Image>();
        Rect(row.gameObject(), {-100, 0}, {200, 30}).gameObject()->AddComponent<Text>()->text = "<b>row</b>";
    }
}

void BM_RaycastAmong2000Graphics(benchmark::State& state) {
    Engine engine;
    BuildScreen();
    engine.RunFrames(2);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(0, 540), y(0, 960);
    for (auto _ : state) {
        auto hits = EventSystem::Current().RaycastAll({x(rng), y(rng)});
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_RaycastAmong2000Graphics)->Unit(benchmark::kMicrosecond);

void BM_CanvasPassWithNothingChanged(benchmark::State& state) {
    Engine engine;
    BuildScreen();
    engine.RunFrames(2);
    for (auto _ : state)
        CanvasUpdateService::Current().Update();
}
BENCHMARK(BM_CanvasPassWithNothingChanged)->Unit(benchmark::kMicrosecond);

} // namespace
