// Building an island headless: its ground, build and walkable grids, laid-out objects and map manager, up
// to the end of its first frame. Island 1 as shipped, and a synthetic island of 200 x 200 cells with 5,000
// objects (goal: under 50 ms). The map manager's own waits come later and are not part of it.
#include "content/scenes/MapScenes.h"
#include "content/templates/MapTemplates.h"
#include "data/save/PlayerPrefController.h"
#include "engine/base/Log.h"
#include "engine/io/Resources.h"
#include "engine/scene/Engine.h"
#include "engine/serial/JsonRecord.h"
#include "world/map/MapLayout.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <unordered_set>

namespace {

using game::MapLayout;

// A square island in one zone, with minerals and buildings on distinct cells.
MapLayout LargeIsland(int mapId, int side, int objects) {
    MapLayout layout;
    layout.mapId = mapId;
    layout.buildable.rects = {{0, 0, side, side}};
    layout.anchors = {{side / 2, side / 2}};
    layout.camera.start = {side / 2, side / 2};
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> cell(0, side - 1);
    const char* kinds[] = {"r_101", "r_102", "r_111", "r_121", "r_131", "r_141"};
    std::unordered_set<engine::Vector2Int> taken;
    for (int i = 0; i < objects;) {
        const engine::Vector2Int at{cell(rng), cell(rng)};
        if (!taken.insert(at).second) continue;
        layout.objects.push_back({i % 50 == 0 ? "b_05" : kinds[i % 6], at, {}});
        ++i;
    }
    return layout;
}

// The island's zone sheet and the picture placeholders in a content folder of its own.
class SyntheticContent {
public:
    explicit SyntheticContent(const MapLayout& layout) {
        root_ = std::filesystem::temp_directory_path() /
                ("island-mapload-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(root_ / "Sprites");
        // Pictures as the shipped content has them: generated placeholders for the map objects.
        std::ofstream(root_ / "Sprites" / "placeholders.json") << R"(["Buildings/*", "Minerals/*"])";
        game::ZoneConfig zones;
        zones.mapId = layout.mapId;
        game::ZoneData zone;
        for (const auto cell : layout.buildable.Cells())
            zone.positionsWithin.emplace_back(cell);
        zones.zones.push_back(std::move(zone));
        std::ofstream(root_ / ("MAPCONFIG_" + std::to_string(layout.mapId) + ".json"))
            << engine::JsonRecord::ToJson(zones);
        engine::Resources::SetContentRoot(root_);
    }
    ~SyntheticContent() {
        engine::Resources::SetContentRoot({});
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

private:
    std::filesystem::path root_;
};

void BuildIsland(benchmark::State& state, const MapLayout& layout) {
    engine::LogCapture quiet; // no saved game here: the manager's calls into it log
    engine::Engine engine;
    game::RegisterMapTemplates();
    game::PlayerPrefController::SetCurrentMap(layout.mapId);
    engine.RegisterScene("Island", [&layout] { game::BuildIslandWorld(layout); });
    engine.RegisterScene("Empty", [] {});
    for (auto _ : state) {
        engine.LoadScene("Island");
        engine.RunFrames(1);
        state.PauseTiming();
        engine.LoadScene("Empty");
        engine.RunFrames(1);
        state.ResumeTiming();
    }
}

void BM_IslandOne(benchmark::State& state) {
    std::string error;
    const auto layout = MapLayout::Load(1, error);
    if (!layout) {
        state.SkipWithError(error.c_str());
        return;
    }
    BuildIsland(state, *layout);
}
BENCHMARK(BM_IslandOne)->Unit(benchmark::kMillisecond);

void BM_LargeIsland(benchmark::State& state) {
    const MapLayout layout = LargeIsland(9, 200, 5000);
    SyntheticContent content(layout);
    BuildIsland(state, layout);
}
BENCHMARK(BM_LargeIsland)->Unit(benchmark::kMillisecond);

} // namespace
