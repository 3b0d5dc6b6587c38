// The message bus against plain std::function calls, and one frame of 10,000 updating components.
#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kHandlers = 100;

struct CountingHandler : game::IMessageHandle {
    void Handle(const game::Message& m) override { count += static_cast<int>(m.data.size()) + 1; }
    int count = 0;
};

void BM_SendMessageTo100(benchmark::State& state) {
    engine::Engine engine;
    game::MessageManager bus;
    bus.Initialize();
    std::vector<std::unique_ptr<CountingHandler>> handlers;
    for (int i = 0; i < kHandlers; ++i) {
        handlers.push_back(std::make_unique<CountingHandler>());
        bus.AddSubscriber(game::ZelMessageType::OnReceiveItem, handlers.back().get());
    }
    const game::Message message(game::ZelMessageType::OnReceiveItem, "ss_003", 10);
    for (auto _ : state) {
        bus.SendMessage(message);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kHandlers);
}
BENCHMARK(BM_SendMessageTo100);

void BM_StdFunctionCallsTo100(benchmark::State& state) {
    std::vector<std::unique_ptr<CountingHandler>> handlers;
    std::vector<std::function<void(const game::Message&)>> calls;
    for (int i = 0; i < kHandlers; ++i) {
        handlers.push_back(std::make_unique<CountingHandler>());
        calls.emplace_back([h = handlers.back().get()](const game::Message& m) { h->Handle(m); });
    }
    const game::Message message(game::ZelMessageType::OnReceiveItem, "ss_003", 10);
    for (auto _ : state) {
        for (auto& call : calls)
            call(message);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kHandlers);
}
BENCHMARK(BM_StdFunctionCallsTo100);

struct Ticker : engine::Component {
    void Update() override { ++ticks; }
    int ticks = 0;
};

void BM_FrameOf10000Components(benchmark::State& state) {
    engine::Engine engine;
    for (int i = 0; i < 10000; ++i)
        engine::GameObject::Create("ticker")->AddComponent<Ticker>();
    engine.RunFrames(2);
    for (auto _ : state)
        engine.Step(1.0 / 60);
}
BENCHMARK(BM_FrameOf10000Components)->Unit(benchmark::kMicrosecond);

} // namespace
