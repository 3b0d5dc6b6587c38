// One forced save of a well-played island: the main-thread share of CheckSaveData (both texts taken; goal:
// under 1 ms) beside the background share it leaves to the ordered file worker (both files scrambled,
// wrapped, sealed with the integrity trailer and written atomically, keeping the previous generation), and
// the parts on their own, the trailer's and the previous generation's included.
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/records/saved/GameData.h"
#include "data/records/saved/MapState.h"
#include "data/records/saved/ResourceState.h"
#include "data/save/DataController.h"
#include "data/save/SaveFile.h"
#include "engine/base/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/FileSystem.h"
#include "engine/scene/Engine.h"
#include "engine/serial/JsonRecord.h"
#include "engine/serial/Nrbf.h"
#include "engine/serial/TextBuffer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// An engine, a fresh data folder and a manager whose island holds `resources` resource cells.
class SaveSetup {
public:
    explicit SaveSetup(int resources) {
        std::string pattern = (std::filesystem::temp_directory_path() / "island-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        folder_ = pattern;
        engine::DataFolder::SetRoot(folder_);
        controller.LoadData();
        auto island = controller.LoadMapData(1, true);
        for (int i = 0; i < resources; ++i) {
            game::ResourceState state(game::Vector2IntSerializable(i % 100, i / 100));
            state.id = "r_" + std::to_string(100 + i % 40);
            state.timeStampHarvest = 1767225600 + i;
            island->resourceStates.push_back(state);
        }
        island->UpdateDictionary();
        game::DataWrapperInfo::SetCurrentMap(island);
        auto& data = *controller.gameData();
        for (int i = 0; i < 60; ++i)
            data.inventory.emplace_back("m_" + std::to_string(i), i);
        data.tutorials = {"tt1_1_1", "tt1_1_2", "tt1_2_1"};
    }
    ~SaveSetup() {
        controller.WaitForPendingWrites();
        game::DataWrapperInfo::ResetStatics();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    // Lets the completions of finished writes run.
    void Settle() {
        controller.WaitForPendingWrites();
        engine.Step(1.0 / 60);
    }

    engine::LogCapture log; // keeps the run quiet
    engine::Engine engine;
    game::DataController controller;

private:
    std::filesystem::path folder_;
};

// What the frame pays: both dirty, one forced CheckSaveData (as at a pause, a purchase or a journey).
void BM_CheckSaveDataMainThread(benchmark::State& state) {
    SaveSetup setup(static_cast<int>(state.range(0)));
    std::size_t islandBytes = engine::JsonRecord::ToJson(*game::DataWrapperInfo::CurrentMap()).size();
    for (auto _ : state) {
        setup.controller.SaveData(true);
        const bool wrote = setup.controller.CheckSaveData(true);
        benchmark::DoNotOptimize(wrote);
        state.PauseTiming();
        setup.Settle();
        state.ResumeTiming();
    }
    state.counters["island_json_bytes"] = static_cast<double>(islandBytes);
}
BENCHMARK(BM_CheckSaveDataMainThread)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the same save leaves to the worker: from CheckSaveData's return until both files are on the disk.
void BM_CheckSaveDataBackground(benchmark::State& state) {
    SaveSetup setup(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        setup.controller.SaveData(true);
        setup.controller.CheckSaveData(true);
        const auto start = std::chrono::steady_clock::now();
        setup.controller.WaitForPendingWrites();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        setup.engine.Step(1.0 / 60);
    }
}
BENCHMARK(BM_CheckSaveDataBackground)->Arg(5000)->Unit(benchmark::kMillisecond)->UseManualTime();

// The island's share, done by the worker: scrambling, wrapping and the atomic write.
void BM_IslandBackgroundWrite(benchmark::State& state) {
    SaveSetup setup(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        setup.controller.SaveMap(1);
        setup.controller.WaitForPendingWrites();
    }
}
BENCHMARK(BM_IslandBackgroundWrite)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The atomic write of "data.dat" alone (two flushes to the disk: the file and its folder).
void BM_DataFileWrite(benchmark::State& state) {
    SaveSetup setup(0);
    const std::string bytes =
        game::SaveFile::Encode(engine::JsonRecord::ToJson(*setup.controller.gameData()));
    for (auto _ : state) {
        const bool ok = engine::DataFolder::Write(game::DataController::DATA_FILE, bytes);
        benchmark::DoNotOptimize(ok);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_DataFileWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

// The island's text alone, as the main thread takes it.
void BM_IslandText(benchmark::State& state) {
    SaveSetup setup(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string json = engine::JsonRecord::ToJson(*game::DataWrapperInfo::CurrentMap());
        benchmark::DoNotOptimize(json);
    }
}
BENCHMARK(BM_IslandText)->Arg(5000)->Unit(benchmark::kMillisecond);

// The same text written into the buffer the last one was written into, as the saver does.
void BM_IslandTextIntoKeptBuffer(benchmark::State& state) {
    SaveSetup setup(static_cast<int>(state.range(0)));
    engine::TextBuffer text;
    for (auto _ : state) {
        engine::JsonRecord::ToJson(*game::DataWrapperInfo::CurrentMap(), text);
        benchmark::DoNotOptimize(text.View().data());
    }
}
BENCHMARK(BM_IslandTextIntoKeptBuffer)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The integrity trailer's share of an island write: the CRC-32 of its bytes (the worker's part).
void BM_TrailerOfIslandFile(benchmark::State& state) {
    SaveSetup setup(static_cast<int>(state.range(0)));
    const std::string stream =
        game::SaveFile::Encode(engine::JsonRecord::ToJson(*game::DataWrapperInfo::CurrentMap()));
    for (auto _ : state) {
        std::string sealed = game::SaveFile::Seal(stream);
        benchmark::DoNotOptimize(sealed);
    }
    state.counters["bytes"] = static_cast<double>(stream.size());
}
BENCHMARK(BM_TrailerOfIslandFile)->Arg(5000)->Unit(benchmark::kMillisecond);

// The previous generation's share: reading the island file in place to see that it is whole, then the
// rename that keeps it (the worker's part; the new file's own write and flushes are not counted).
void BM_PreviousGenerationOfIslandFile(benchmark::State& state) {
    SaveSetup setup(static_cast<int>(state.range(0)));
    setup.controller.SaveMap(1);
    setup.controller.WaitForPendingWrites();
    const auto current = *engine::DataFolder::Resolve(game::DataController::MapFileName(1));
    const auto previous = std::filesystem::path(current.string() + ".prev");
    auto& fs = engine::FileSystem::Instance();
    for (auto _ : state) {
        std::string error;
        const auto bytes = fs.ReadAll(current, error);
        const auto stream = game::SaveFile::Unseal(*bytes);
        const bool whole = stream && engine::Nrbf::ReadString(*stream).has_value();
        benchmark::DoNotOptimize(whole);
        fs.Rename(current, previous, error);
        state.PauseTiming();
        fs.Rename(previous, current, error);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PreviousGenerationOfIslandFile)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
