// Advancing 1,000 running tweens for one frame (goal: well under 0.1 ms).
#include "engine/tween/Tweens.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace engine;

constexpr int kTweens = 1000;

// A mix like a busy island: moves, scales, paths and count-ups, all looping so none ends mid-run.
void MakeTweens(std::vector<GameObject*>& nodes, float& sink) {
    for (int i = 0; i < kTweens; ++i) {
        GameObject* go = GameObject::Create("node");
        nodes.push_back(go);
        Transform& t = go->transform();
        switch (i % 4) {
        case 0:
            Tweens::Move(t, {5, 5, 0}, 2.0).SetLoops(-1, LoopType::Yoyo);
            break;
        case 1:
            Tweens::Scale(t, 1.2f, 0.5).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
            break;
        case 2:
            Tweens::Path(t, {{1, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 2, 0}}, 3.0)
                .SetEase(Ease::Linear)
                .SetLoops(-1);
            break;
        default:
            Tweens::Value(0.f, 100.f, 1.0, [&sink](float v) { sink = v; }).SetTarget(go).SetLoops(-1);
            break;
        }
    }
}

void BM_AdvanceThousandTweens(benchmark::State& state) {
    Engine engine;
    std::vector<GameObject*> nodes;
    float sink = 0;
    MakeTweens(nodes, sink);
    engine.Step(1.0 / 60); // every tween starts
    auto& tweens = engine.Service<TweenManager>();
    for (auto _ : state) {
        tweens.Advance();
        benchmark::DoNotOptimize(sink);
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_AdvanceThousandTweens)->Unit(benchmark::kMicrosecond);

// The same through a whole frame of an otherwise empty engine.
void BM_FrameWithThousandTweens(benchmark::State& state) {
    Engine engine;
    std::vector<GameObject*> nodes;
    float sink = 0;
    MakeTweens(nodes, sink);
    for (auto _ : state) {
        engine.Step(1.0 / 60);
        benchmark::DoNotOptimize(sink);
    }
}
BENCHMARK(BM_FrameWithThousandTweens)->Unit(benchmark::kMicrosecond);

} // namespace
