// The 2-D world's point query among 20,000 touch shapes (goal: well under 0.1 ms), and a frame's re-read of
// those shapes when 100 of them moved (goal: under 0.05 ms) beside the re-read of every one.
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/world2d/BoxCollider2D.h"
#include "engine/world2d/CircleCollider2D.h"
#include "engine/world2d/Physics2D.h"
#include "engine/world2d/PhysicsWorld2D.h"
#include "engine/world2d/PolygonCollider2D.h"
#include "engine/world2d/SpriteRenderer.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr int kShapes = 20000;
constexpr float kArea = 160; // world units across: an island and its surroundings, about 0.8 shapes per unit²

// Map-like content: mostly small objects with art, some large zone triggers spread over the map.
void BuildShapes(std::mt19937& rng) {
    std::uniform_real_distribution<float> pos(-kArea / 2, kArea / 2), extent(0.3f, 2.5f);
    for (int i = 0; i < kShapes; ++i) {
        auto* go = engine::GameObject::Create("shape");
        go->transform().localPosition = {pos(rng), pos(rng), 0};
        if (i % 1000 == 0) {
            auto* zone = go->AddComponent<engine::BoxCollider2D>();
            zone->SetSize({20, 15});
            zone->isTrigger = true;
            continue;
        }
        auto* art = go->AddComponent<engine::SpriteRenderer>();
        art->sortingLayerName = "Midground";
        art->sortingOrder = i % 5;
        switch (i % 3) {
        case 0:
            go->AddComponent<engine::BoxCollider2D>()->SetSize({extent(rng), extent(rng)});
            break;
        case 1:
            go->AddComponent<engine::CircleCollider2D>()->SetRadius(extent(rng) / 2);
            break;
        default: {
            const float e = extent(rng);
            go->AddComponent<engine::PolygonCollider2D>()->SetPoints({{0, 0}, {e, 0}, {e / 2, e}});
        }
        }
    }
}

std::vector<engine::Vector2> QueryPoints(std::mt19937& rng) {
    std::uniform_real_distribution<float> pos(-kArea / 2, kArea / 2);
    std::vector<engine::Vector2> points(4096);
    for (auto& p : points)
        p = {pos(rng), pos(rng)};
    return points;
}

void BM_PointQueryAmong20000Shapes(benchmark::State& state) {
    engine::Engine engine;
    std::mt19937 rng(42);
    BuildShapes(rng);
    engine.RunFrames(1);
    const auto points = QueryPoints(rng);
    std::vector<engine::Collider2D*> hits;
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        engine::Physics2D::OverlapPointAll(points[i++ & 4095], hits, engine::QueryTriggers::Ignore);
        found += hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits/query"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PointQueryAmong20000Shapes)->Unit(benchmark::kMicrosecond);

void BM_FrontMostShapeAmong20000(benchmark::State& state) {
    engine::Engine engine;
    std::mt19937 rng(43);
    BuildShapes(rng);
    engine.RunFrames(1);
    const auto points = QueryPoints(rng);
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::Physics2D::OverlapPoint(points[i++ & 4095]));
}
BENCHMARK(BM_FrontMostShapeAmong20000)->Unit(benchmark::kMicrosecond);

// What a frame's re-read costs when 100 of the 20,000 shapes moved: the moves themselves (whole-value
// writes, which mark their transforms) and the re-read of the marked shapes.
void BM_ReReadOf20000ShapesWith100Moved(benchmark::State& state) {
    engine::Engine engine;
    std::mt19937 rng(45);
    BuildShapes(rng);
    engine.RunFrames(1);
    std::vector<engine::Transform*> movers;
    const auto roots = engine.activeScene()->GetRootGameObjects();
    for (std::size_t i = 0; i < roots.size() && movers.size() < 100; i += roots.size() / 100)
        movers.push_back(&roots[i]->transform());
    auto& world = engine.Service<engine::PhysicsWorld2D>();
    float step = 0.5f;
    for (auto _ : state) {
        for (engine::Transform* t : movers)
            t->localPosition = t->localPosition + engine::Vector3{step, 0, 0};
        world.SyncChanged();
        step = -step;
    }
    state.counters["moved"] = static_cast<double>(movers.size());
}
BENCHMARK(BM_ReReadOf20000ShapesWith100Moved)->Unit(benchmark::kMicrosecond);

// Beside it: the re-read of every shape's transform, which every frame paid before change marks.
void BM_SyncOf20000Shapes(benchmark::State& state) {
    engine::Engine engine;
    std::mt19937 rng(44);
    BuildShapes(rng);
    engine.RunFrames(1);
    for (auto _ : state)
        engine::Physics2D::SyncTransforms();
}
BENCHMARK(BM_SyncOf20000Shapes)->Unit(benchmark::kMicrosecond);

} // namespace
