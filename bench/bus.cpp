// The message bus against plain std::function calls, what building and sending one message costs, and one
// frame of 10,000 updating components.
#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <vector>

// Heap allocations of this program, so a benchmark can say how many one operation makes.
namespace {
std::atomic<long> allocations{0};
}
[[gnu::noinline]] void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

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

// What a sender pays: a message built and sent to one handler, per iteration.
void BM_BuildAndSendMessage(benchmark::State& state) {
    engine::Engine engine;
    game::MessageManager bus;
    bus.Initialize();
    CountingHandler handler;
    bus.AddSubscriber(game::ZelMessageType::OnReceiveItem, &handler);
    const long before = allocations.load();
    for (auto _ : state) {
        bus.SendMessage(game::Message(game::ZelMessageType::OnReceiveItem, "ss_003", 10));
        benchmark::ClobberMemory();
    }
    state.counters["allocs_per_send"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BuildAndSendMessage);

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
