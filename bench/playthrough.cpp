// Island 1 played through headless: the shipped script (tools/sim/island1.script) from a fresh save to the
// claim of the island's final quest, as island-sim plays it, with the game logic of every frame timed: the
// worst frame and the 99th percentile (goal: no frame above 2 ms with the interface), and the wall time per
// simulated minute. Beside it, the island the play left behind, a returning player's start left running
// for a simulated minute, with the interface active and inactive (the interface holder's fade to off).
//
// The screenshots of the script are taken as no-ops: what is timed is the game, not the drawing. The
// wall times include what the machine and the disk make the main thread wait for; the processor time of
// the main thread (cpu_*) is the frame's own cost.
#include "app/shell/Simulation.h"
#include "engine/io/Resources.h"
#include "engine/scene/Engine.h"
#include "engine/scene/EngineService.h"
#include "engine/scene/Scene.h"
#include "ui/framework/UIHolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kUtcStart = 1767225600;

fs::path TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "island-bench-play-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
}

std::optional<fs::path> Script() {
    const auto content = engine::Resources::ContentRoot();
    if (!content) return std::nullopt;
    fs::path script = *content / ".." / "tools" / "sim" / "island1.script";
    if (!fs::exists(script)) return std::nullopt;
    return script;
}

// The wall time of each frame's game logic on the island, from the start of the frame to its end; the
// launch (the boot scenes and the frame that builds the island, measured by bench_mapload) is left out.
class FrameTimes {
public:
    void Attach(engine::Engine& engine) {
        engine.AddHook(engine::FramePhase::BeginFrame, [this, &engine] {
            onIsland_ = engine.activeScene() && engine.activeScene()->name() == "MAP_1";
            begin_ = Clock::now();
            beginCpu_ = ThreadCpuMs();
        });
        engine.AddHook(engine::FramePhase::EndFrame, [this, &engine] {
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin_).count();
            const double cpu = ThreadCpuMs() - beginCpu_;
            if (!onIsland_) return;
            if (times_.empty() || ms > times_[worst_]) {
                worst_ = times_.size();
                worstAt_ = engine.unscaledTime();
            }
            if (cpuTimes_.empty() || cpu > cpuWorst_) {
                cpuWorst_ = cpu;
                cpuWorstAt_ = engine.unscaledTime();
            }
            times_.push_back(ms);
            cpuTimes_.push_back(cpu);
        });
    }
    void Report(benchmark::State& state) {
        if (times_.empty()) return;
        std::vector<double> sorted = times_;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t p99 = std::min(sorted.size() - 1, sorted.size() * 99 / 100);
        state.counters["frames"] = static_cast<double>(sorted.size());
        state.counters["worst_ms"] = sorted.back();
        state.counters["p99_ms"] = sorted[p99];
        state.counters["over_2ms"] =
            static_cast<double>(sorted.end() - std::upper_bound(sorted.begin(), sorted.end(), 2.0));
        state.counters["worst_at_s"] = worstAt_; // the run's time at the worst frame
        // The main thread's own processor time: what the frame cost without the waits a shared machine
        // adds to the wall time.
        std::vector<double> cpu = cpuTimes_;
        std::sort(cpu.begin(), cpu.end());
        state.counters["cpu_worst_ms"] = cpu.back();
        state.counters["cpu_p99_ms"] = cpu[p99];
        state.counters["cpu_worst_at_s"] = cpuWorstAt_;
    }

private:
    static double ThreadCpuMs() {
        timespec now{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    }

    Clock::time_point begin_;
    double beginCpu_ = 0;
    bool onIsland_ = false;
    std::vector<double> times_;
    std::vector<double> cpuTimes_;
    double cpuWorst_ = 0;
    double cpuWorstAt_ = 0;
    std::size_t worst_ = 0;
    double worstAt_ = 0;
};

game::SimulationOptions Options(const fs::path& folder) {
    game::SimulationOptions options;
    options.dataDir = folder.string();
    options.utcStart = kUtcStart;
    options.seed = 1;
    options.screenshot = [](const std::string&, std::string&) { return true; };
    options.printSummary = [](const nlohmann::ordered_json&) {};
    return options;
}

// The island's last quest of its chain, from the island sheet.
std::string FinalQuest() {
    const auto text = engine::Resources::LoadText("Config/ConfigMapDatas");
    if (!text) return {};
    const auto sheet = nlohmann::json::parse(*text, nullptr, false);
    if (!sheet.is_array()) return {};
    for (const auto& row : sheet)
        if (row.value("mapId", 0) == 1) return row.value("finalQuest", std::string());
    return {};
}

// Whether the run claimed the island's last quest of the chain.
bool PlayedToTheEnd(const nlohmann::ordered_json& summary, std::string& why) {
    const auto& completed = summary["quests"]["completed"];
    const std::string last = FinalQuest();
    if (last.empty()) {
        why = "island 1 names no final quest";
        return false;
    }
    if (!completed.is_array() || std::find(completed.begin(), completed.end(), last) == completed.end()) {
        why = "the play-through did not complete " + last + ": " + summary["quests"].dump();
        return false;
    }
    return true;
}

void BM_PlayThrough(benchmark::State& state) {
    const auto script = Script();
    if (!script) {
        state.SkipWithError("no tools/sim/island1.script beside the content");
        return;
    }
    for (auto _ : state) {
        const fs::path folder = TempFolder();
        FrameTimes frames;
        game::SimulationOptions options = Options(folder);
        options.scriptFile = script->string();
        options.onEngineStart = [&frames](engine::Engine& engine) { frames.Attach(engine); };
        const auto start = Clock::now();
        game::Simulation simulation(options);
        const bool ran = simulation.Run();
        const double wall = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        std::string why;
        if (!ran) {
            state.SkipWithError(("the play-through failed: " + simulation.error()).c_str());
        } else if (!PlayedToTheEnd(simulation.summary(), why)) {
            state.SkipWithError(why.c_str());
        } else {
            frames.Report(state);
            const double minutes = simulation.summary().value("seconds", 0.0) / 60;
            state.counters["simulated_min"] = minutes;
            if (minutes > 0) state.counters["wall_ms_per_simulated_min"] = wall / minutes;
        }
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
}
BENCHMARK(BM_PlayThrough)->Iterations(1)->Unit(benchmark::kMillisecond);

// The island after the play-through, started again and left for a simulated minute; arg 1 with the
// interface active, 0 with it faded off once the island stands.
void BM_IslandAfterPlayThrough(benchmark::State& state) {
    const auto script = Script();
    if (!script) {
        state.SkipWithError("no tools/sim/island1.script beside the content");
        return;
    }
    const bool interface = state.range(0) != 0;
    const fs::path folder = TempFolder();
    {
        game::SimulationOptions options = Options(folder);
        options.scriptFile = script->string();
        game::Simulation play(options);
        std::string why;
        if (!play.Run()) {
            state.SkipWithError(("the play-through failed: " + play.error()).c_str());
        } else if (!PlayedToTheEnd(play.summary(), why)) {
            state.SkipWithError(why.c_str());
        }
    }
    for (auto _ : state) {
        if (state.error_occurred()) break;
        FrameTimes frames;
        game::SimulationOptions options = Options(folder);
        options.seconds = 66;
        options.onEngineStart = [&frames, interface](engine::Engine& engine) {
            frames.Attach(engine);
            if (interface) return;
            // Off once the island's interface holder stands, and kept off.
            engine.AddHook(engine::FramePhase::EndFrame, [] {
                game::UIHolder* holder = game::UIHolder::Instance();
                if (holder != nullptr && holder->IsUIActive()) holder->SetUIActive(false);
            });
        };
        game::Simulation simulation(options);
        if (!simulation.Run()) {
            state.SkipWithError(("the island did not run: " + simulation.error()).c_str());
            break;
        }
        if (simulation.summary()["scene"] != "MAP_1") {
            state.SkipWithError("the island did not start");
            break;
        }
        frames.Report(state);
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}
BENCHMARK(BM_IslandAfterPlayThrough)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
