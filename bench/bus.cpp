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

constexpr int kAmount = 10;

// A handler as the game writes one: it checks the type, then reads the payload's fields.
struct CountingHandler : game::IMessageHandle {
    void Handle(const game::Message& m) override {
        if (m.type != game::ZelMessageType::OnReceiveItem) return;
        const auto& item = m.Payload<game::ZelMessageType::OnReceiveItem>();
        if (!item.isRemove && !item.id.empty()) received += item.amount;
    }
    long received = 0;
};

game::Message ReceiveItem() {
    return game::Message::Of<game::ZelMessageType::OnReceiveItem>({"ss_003", kAmount, false});
}

// A run whose handlers did not all read every message reports an error instead of a time.
void CheckReceived(benchmark::State& state, const std::vector<std::unique_ptr<CountingHandler>>& handlers) {
    for (const auto& handler : handlers) {
        if (handler->received != static_cast<long>(state.iterations()) * kAmount) {
            state.SkipWithError("a handler did not read every message");
            return;
        }
    }
}

void BM_SendMessageTo100(benchmark::State& state) {
    engine::Engine engine;
    game::MessageManager bus;
    bus.Initialize();
    std::vector<std::unique_ptr<CountingHandler>> handlers;
    for (int i = 0; i < kHandlers; ++i) {
        handlers.push_back(std::make_unique<CountingHandler>());
        bus.AddSubscriber(game::ZelMessageType::OnReceiveItem, handlers.back().get());
    }
    const game::Message message = ReceiveItem();
    for (auto _ : state) {
        bus.SendMessage(message);
        benchmark::ClobberMemory();
    }
    CheckReceived(state, handlers);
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
    const game::Message message = ReceiveItem();
    for (auto _ : state) {
        for (auto& call : calls)
            call(message);
        benchmark::ClobberMemory();
    }
    CheckReceived(state, handlers);
    state.SetItemsProcessed(state.iterations() * kHandlers);
}
BENCHMARK(BM_StdFunctionCallsTo100);

// What a sender pays: a message built and sent to one handler, per iteration.
void BM_BuildAndSendMessage(benchmark::State& state) {
    engine::Engine engine;
    game::MessageManager bus;
    bus.Initialize();
    std::vector<std::unique_ptr<CountingHandler>> handlers;
    handlers.push_back(std::make_unique<CountingHandler>());
    bus.AddSubscriber(game::ZelMessageType::OnReceiveItem, handlers.back().get());
    const long before = allocations.load();
    for (auto _ : state) {
        bus.SendMessage(ReceiveItem());
        benchmark::ClobberMemory();
    }
    CheckReceived(state, handlers);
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
