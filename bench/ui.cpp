// The interface's per-frame costs on a busy screen: a ray cast at a touch among 2,000 graphics (several
// panels, a scrolling list of 200 rows in a vertical group, a grid), and the canvas pass (layout and
// rectangle resolution) that runs twice a frame; and the same two on an island with 200 world canvases
// over its objects (a bubble, a countdown and a gem button each), one countdown changing per second.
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
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "engine/world2d/BoxCollider2D.h"
#include "engine/world2d/Camera.h"
#include "engine/world2d/RenderWorld.h"
#include "engine/world2d/SortingGroup.h"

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

// 200 map objects on a 20 x 10 grid of cells 1.5 units apart, each with its touch shape and a world
// canvas over it; the camera shows about a third of them (half-height 7 on a 540 x 960 screen).
std::vector<Text*> BuildIsland() {
    auto* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().localPosition = {0, 7, -10};
    cameraObject->AddComponent<Camera>()->orthographicSize = 7;
    Engine::Current().Service<RenderWorld>().sortAxis = {0, 1, 0};
    std::vector<Text*> countdowns;
    for (int i = 0; i < 200; ++i) {
        auto* object = GameObject::Create("object" + std::to_string(i));
        object->transform().localPosition = {(i % 20) * 1.5f - 15, (i / 20) * 1.5f, 0};
        object->AddComponent<SortingGroup>()->sortingLayerName = "Midground";
        object->AddComponent<BoxCollider2D>()->SetSize({1, 1});
        auto* canvasObject = GameObject::Create("Canvas", object);
        canvasObject->transform().localPosition = {0, 0.8f, 0};
        canvasObject->transform().localScale = {0.01f, 0.01f, 1};
        auto* canvas = canvasObject->AddComponent<Canvas>();
        canvas->renderMode = RenderMode::WorldSpace;
        canvas->sortingLayerName = "Midground";
        canvas->sortingOrder = 500;
        canvasObject->AddComponent<GraphicRaycaster>();
        RectTransform::Of(canvasObject).SetSizeDelta({120, 70});
        auto* bubble = canvasObject->AddComponent<Image>();
        bubble->raycastTarget = false;
        auto& time = Rect(canvasObject, {0, 15}, {100, 30});
        auto* text = time.gameObject()->AddComponent<Text>();
        text->text = "12m 30s";
        text->raycastTarget = false;
        time.gameObject()->AddComponent<ContentSizeFitter>()->horizontalFit =
            ContentSizeFitter::FitMode::PreferredSize;
        countdowns.push_back(text);
        auto& gem = Rect(canvasObject, {0, -15}, {60, 30});
        gem.gameObject()->AddComponent<Image>();
        gem.gameObject()->AddComponent<Button>();
        Rect(gem.gameObject(), {0, 0}, {60, 30}).gameObject()->AddComponent<Text>()->text = "<b>5</b>";
    }
    return countdowns;
}

// One frame's canvas pass (run after LateUpdate); every 60th frame one countdown in view shows a new second.
void BM_CanvasPassWith200WorldCanvases(benchmark::State& state) {
    Engine engine;
    const std::vector<Text*> countdowns = BuildIsland();
    engine.RunFrames(2);
    auto& pass = CanvasUpdateService::Current();
    if (pass.WorldCanvases().size() != countdowns.size()) {
        state.SkipWithError("the world canvases are not all shown");
        return;
    }
    int frame = 0, seconds = 0, laidOut = 0;
    for (auto _ : state) {
        if (++frame % 60 == 0) {
            // Columns 8 .. 12 of rows 2 .. 6 stand in the view.
            const int i = (2 + seconds % 5) * 20 + 8 + seconds / 5 % 5;
            countdowns[static_cast<std::size_t>(i)]->text = std::to_string(seconds++ % 60) + "s";
        }
        pass.Update();
        laidOut += pass.lastPass().layoutControllersRun;
    }
    if (seconds > 0 && laidOut == 0) state.SkipWithError("no changed countdown was laid out");
    state.counters["seconds"] = seconds;
}
BENCHMARK(BM_CanvasPassWith200WorldCanvases)->Unit(benchmark::kMicrosecond);

// A touch anywhere on the screen among the 200 world canvases and the shapes of their objects.
void BM_RaycastAmong200WorldCanvases(benchmark::State& state) {
    Engine engine;
    BuildIsland();
    engine.RunFrames(2);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(0, 540), y(0, 960);
    int64_t hit = 0;
    for (auto _ : state) {
        auto hits = EventSystem::Current().RaycastAll({x(rng), y(rng)});
        hit += hits.empty() ? 0 : 1;
        benchmark::DoNotOptimize(hits);
    }
    if (state.iterations() > 100 && hit == 0) state.SkipWithError("no touch landed on a gem button");
    state.counters["landed"] =
        benchmark::Counter(static_cast<double>(hit), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RaycastAmong200WorldCanvases)->Unit(benchmark::kMicrosecond);

} // namespace
