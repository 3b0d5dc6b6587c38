// Building and encoding one analytics batch of 10 events with 6 parameters each: by hand, and through
// the analytics calls of a live client. Goal: under 20 microseconds per batch, so logging never shows
// up in a frame.
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WallClock.h"
#include "gameservices/analytics/VornAnalytics.h"
#include "gameservices/core/DomainHelper.h"
#include "gameservices/core/VornCore.h"
#include "gameservices/core/VornRequestResolver.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kEvents = 10;

// The stamps of LogEvent, then six parameters of a level event.
std::vector<Vorn::EventItem> MakeBatch(std::int64_t ticks) {
    std::vector<Vorn::EventItem> batch;
    batch.reserve(kEvents);
    for (int i = 0; i < kEvents; ++i) {
        Vorn::EventItem item("level_log");
        item.parameters->reserve(8);
        item.AddParameter(Vorn::Parameter("utcTime", ticks + i));
        item.AddParameter(Vorn::Parameter("sdkVersion", Vorn::VornCoreBase::GetSDKVersion()));
        item.AddParameter(Vorn::Parameter("currentLevel", std::int64_t{12}));
        item.AddParameter(Vorn::Parameter("levelStatus", "win"));
        item.AddParameter(Vorn::Parameter("duration", std::int64_t{184}));
        item.AddParameter(Vorn::Parameter("group", "island_3"));
        item.AddParameter(Vorn::Parameter("subGroup", "farm"));
        item.AddParameter(Vorn::Parameter("userType", std::int64_t{2}));
        batch.push_back(std::move(item));
    }
    return batch;
}

void BM_BuildAndEncodeBatch(benchmark::State& state) {
    Vorn::Core::VornRequestResolver writer;
    const std::string url = Vorn::DomainHelper::GetLogEventUrl(Vorn::RequestContentType::MessagePack);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<Vorn::EventItem> batch = MakeBatch(639000000000000000);
        Vorn::RequestInfo request(url, "POST");
        writer.Resolve(request, batch);
        bytes = request.bodyRaw().size();
        benchmark::DoNotOptimize(request.bodyRaw().data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_BuildAndEncodeBatch)->Unit(benchmark::kMicrosecond);

// Ten LevelLog calls on a logged-out client (so nothing is posted), then the batch taken and encoded.
void BM_LogTenEventsAndEncodeTheBatch(benchmark::State& state) {
    engine::WallClock::UseFixed(1767225600.0);
    engine::Engine engine;
    Vorn::VornCore* client = engine::GameObject::Create("Vorn")->AddComponent<Vorn::VornCore>();
    engine.RunFrames(1);
    for (auto _ : state) {
        for (int i = 0; i < kEvents; ++i)
            Vorn::VornAnalytics::LevelLog("12", Vorn::LevelTrackingStatus::win, 184, "island_3", "2", "farm");
        const std::vector<Vorn::EventItem> batch = client->Queues().requestQueue.PopAll();
        benchmark::DoNotOptimize(client->Queues().BuildBatchRequest(batch).bodyRaw().data());
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
    engine::WallClock::UseSystem();
}
BENCHMARK(BM_LogTenEventsAndEncodeTheBatch)->Unit(benchmark::kMicrosecond);

} // namespace
