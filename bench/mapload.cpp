// Building an island headless, and starting the game on a large one.
//
// Island building: the ground, build and walkable grids, laid-out objects and map manager, up to the end of
// the first frame; island 1 as shipped, and a synthetic island of 200 x 200 cells with 5,000 objects (goal:
// under 50 ms). The map manager's own waits come later and are not part of it.
//
// Start-up: the whole launch, from the boot scene to the island's OnDoneLoadMap, with every manager, the
// splash and the loading overlay, on an island 1 of 200 x 200 cells: with 20,000 laid-out objects (goal:
// under 1 s), with 20,000 saved loot piles (goal: under 1 s), and the shipped island 1 with a saved inventory
// of 30,000 rows (goal: under 0.2 s). Each would be quadratic in the objects or rows if any step of the
// launch were.
//
// The synthetic islands stand in a content folder that is the shipped one (linked entry by entry) with
// the island's layout and zone sheet in place of the shipped ones, so their design rows, pictures and
// templates are the game's own.
#include "content/Content.h"
#include "content/scenes/MapScenes.h"
#include "content/templates/MapTemplates.h"
#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/saved/GameData.h"
#include "data/records/saved/LootState.h"
#include "data/records/saved/MapState.h"
#include "data/save/DataController.h"
#include "data/save/PlayerPrefController.h"
#include "data/tables/ShippedContent.h"
#include "engine/base/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/OrderedFileWriter.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Resources.h"
#include "engine/scene/Engine.h"
#include "engine/scene/FindObjectsOfType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WallClock.h"
#include "engine/serial/JsonRecord.h"
#include "objects/loot/Loot.h"
#include "world/grid/GridBuildSystem.h"
#include "world/map/MapLayout.h"
#include "world/map/MapManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <unordered_set>

namespace {

using game::MapLayout;
namespace fs = std::filesystem;

constexpr int kSide = 200;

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

// The zone sheet of a layout: all of its ground in zone 0.
game::ZoneConfig OneZone(const MapLayout& layout) {
    game::ZoneConfig zones;
    zones.mapId = layout.mapId;
    game::ZoneData zone;
    for (const auto cell : layout.buildable.Cells())
        zone.positionsWithin.emplace_back(cell);
    zones.zones.push_back(std::move(zone));
    return zones;
}

fs::path FreshFolder(const char* kind) {
    std::string pattern = (fs::temp_directory_path() / (std::string("island-") + kind + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

// The shipped content with an island's layout and zone sheet of our own: every entry of the shipped
// folder is linked in, but for the files replaced, which are written here. Empty `error` when it stands.
class ContentOverlay {
public:
    ContentOverlay(const MapLayout& layout, bool replaceLayout) {
        if (const auto missing = game::ShippedContent::Prepare()) {
            error = *missing;
            return;
        }
        const std::optional<fs::path> shipped = engine::Resources::ContentRoot();
        root_ = FreshFolder("content");
        if (!shipped || root_.empty()) {
            error = "no content folder to stand the island in";
            return;
        }
        const std::string sheet = "MAPCONFIG_" + std::to_string(layout.mapId) + ".json";
        const std::string map = "MAP_" + std::to_string(layout.mapId) + ".json";
        std::error_code failed;
        for (const auto& entry : fs::directory_iterator(*shipped)) {
            const std::string name = entry.path().filename().string();
            if (name == sheet || (replaceLayout && name == "Maps")) continue;
            fs::create_directory_symlink(entry.path(), root_ / name, failed);
            if (failed) fs::create_symlink(entry.path(), root_ / name, failed);
        }
        if (replaceLayout) {
            fs::create_directories(root_ / "Maps");
            for (const auto& entry : fs::directory_iterator(*shipped / "Maps"))
                if (entry.path().filename() != map)
                    fs::create_symlink(entry.path(), root_ / "Maps" / entry.path().filename(), failed);
            std::ofstream(root_ / "Maps" / map) << engine::JsonRecord::ToJson(layout);
        }
        std::ofstream(root_ / sheet) << engine::JsonRecord::ToJson(OneZone(layout));
        if (failed) {
            error = "the shipped content could not be linked: " + failed.message();
            return;
        }
        engine::Resources::SetContentRoot(root_);
    }
    ~ContentOverlay() {
        engine::Resources::SetContentRoot({});
        std::error_code ignored;
        if (!root_.empty()) fs::remove_all(root_, ignored); // removes the links, not what they name
    }
    ContentOverlay(const ContentOverlay&) = delete;
    ContentOverlay& operator=(const ContentOverlay&) = delete;

    std::string error;

private:
    fs::path root_;
};

// The laid-out objects standing on the island now.
std::size_t LaidOutObjects() {
    game::GridBuildSystem* grid = game::GridBuildSystem::Instance();
    if (grid == nullptr || grid->templateTileMap.Get() == nullptr) return 0;
    return grid->templateTileMap.Get()->childCount();
}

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
        const std::size_t built = LaidOutObjects();
        engine.LoadScene("Empty");
        engine.RunFrames(1);
        if (built != layout.objects.size()) {
            const std::string why = "built " + std::to_string(built) + " of the " +
                                    std::to_string(layout.objects.size()) + " laid-out objects";
            state.SkipWithError(why.c_str());
            break;
        }
        state.ResumeTiming();
    }
}

void BM_IslandOne(benchmark::State& state) {
    if (const auto missing = game::ShippedContent::Prepare()) {
        state.SkipWithError(missing->c_str());
        return;
    }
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
    const MapLayout layout = LargeIsland(9, kSide, static_cast<int>(state.range(0)));
    ContentOverlay content(layout, false);
    if (!content.error.empty()) {
        state.SkipWithError(content.error.c_str());
        return;
    }
    BuildIsland(state, layout);
}
BENCHMARK(BM_LargeIsland)->ArgName("objects")->Arg(5000)->Unit(benchmark::kMillisecond);

// ---- Start-up ---------------------------------------------------------------------------------------

// What the saved game holds before the launch; the record is saved as the game writes it.
using SavedGame = std::function<void(game::GameData& record, game::MapState& island)>;

// A data folder holding a played game (its first tutorial done, so the launch keeps it) on island 1.
fs::path WriteSave(const SavedGame& fill) {
    const fs::path folder = FreshFolder("data");
    if (folder.empty()) return {};
    engine::DataFolder::SetRoot(folder);
    engine::LogCapture quiet;
    engine::Engine engine;
    game::DataController controller;
    controller.LoadData();
    auto island = controller.LoadMapData(1, true);
    game::DataWrapperInfo::SetCurrentMap(island);
    game::GameData& record = *controller.gameData();
    record.tutorials = {"tt1_1_1", game::DataController::KEEP_SAVE_TUTORIAL};
    fill(record, *island);
    controller.SaveData(true);
    controller.CheckSaveData(true);
    controller.WaitForPendingWrites();
    game::DataWrapperInfo::ResetStatics();
    return folder;
}

// Launches the game on `folder` and runs it until the island announces that it is loaded; false (with
// `why`) when it does not within a minute of game time.
bool LaunchToLoadedIsland(engine::Engine& engine, std::string& why) {
    game::RegisterContent();
    engine.LoadScene(game::FIRST_SCENE);
    for (int frame = 0; frame < 60 * 60; ++frame) {
        engine.RunFrames(1);
        const game::MapManager* map = game::MapManager::Instance();
        if (map != nullptr && map->HasLoadMap && engine.activeScene() != nullptr &&
            engine.activeScene()->name() == "MAP_1")
            return true;
    }
    why = "island 1 did not announce its load within a minute";
    return false;
}

// One launch per iteration; `check` says what the launch failed to do (empty: it did its work).
void StartUp(benchmark::State& state, const MapLayout* layout, const SavedGame& save,
             const std::function<std::string()>& check) {
    std::optional<ContentOverlay> content;
    if (layout != nullptr) {
        content.emplace(*layout, true);
        if (!content->error.empty()) {
            state.SkipWithError(content->error.c_str());
            return;
        }
    } else if (const auto missing = game::ShippedContent::Prepare()) {
        state.SkipWithError(missing->c_str());
        return;
    }
    engine::WallClock::UseFixed(1767225600.0);
    const fs::path folder = WriteSave(save);
    if (folder.empty()) {
        state.SkipWithError("no temporary data folder");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        engine::DataFolder::SetRoot(folder);
        game::TimeManager::ResetForNewRun();
        game::DataWrapperInfo::ResetStatics();
        game::DataWrapperQuest::ResetQueuedCalls();
        engine::PlayerPrefs::Reload();
        std::string why;
        {
            engine::LogCapture quiet;
            engine::Engine engine;
            state.ResumeTiming();
            const bool loaded = LaunchToLoadedIsland(engine, why);
            state.PauseTiming();
            if (loaded) why = check();
            if (auto* data = game::ManagerContainer::FindManager<game::DataController>())
                data->WaitForPendingWrites();
        }
        engine::OrderedFileWriter::Instance().WaitUntilIdle();
        state.ResumeTiming();
        if (!why.empty()) {
            state.SkipWithError(why.c_str());
            break;
        }
    }
    game::TimeManager::ResetForNewRun();
    game::DataWrapperInfo::ResetStatics();
    engine::WallClock::UseSystem();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

// The same island with `objects` laid out on it, and the shipped island's characters.
MapLayout StartUpIsland(int objects) {
    MapLayout layout = LargeIsland(1, kSide, objects);
    std::string error;
    if (const auto shipped = MapLayout::Load(1, error)) {
        layout.characters = shipped->characters;
        layout.music = shipped->music;
    }
    return layout;
}

std::string Counted(const char* what, std::size_t found, std::size_t wanted) {
    if (found == wanted) return {};
    return std::string(what) + ": " + std::to_string(found) + " of " + std::to_string(wanted);
}

void BM_StartUpLaidOut(benchmark::State& state) {
    if (game::ShippedContent::Prepare()) {
        state.SkipWithError("the shipped content is missing");
        return;
    }
    const MapLayout layout = StartUpIsland(static_cast<int>(state.range(0)));
    StartUp(
        state, &layout, [](game::GameData&, game::MapState&) {},
        [&layout] { return Counted("laid-out objects standing", LaidOutObjects(), layout.objects.size()); });
}
BENCHMARK(BM_StartUpLaidOut)->ArgName("objects")->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_StartUpSavedLoots(benchmark::State& state) {
    if (game::ShippedContent::Prepare()) {
        state.SkipWithError("the shipped content is missing");
        return;
    }
    const auto piles = static_cast<std::size_t>(state.range(0));
    const MapLayout layout = StartUpIsland(0);
    StartUp(
        state, &layout,
        [piles](game::GameData&, game::MapState& island) {
            // Piles on distinct cells, away from where the workers stand.
            for (std::size_t i = 0; island.loots.size() < piles; ++i) {
                const game::Vector2IntSerializable cell(static_cast<int>(i % kSide),
                                                        static_cast<int>(i / kSide) + 20);
                island.loots.emplace_back(
                    "r_010", std::vector{game::CountObject("m_01", 1 + static_cast<int>(i % 5))}, cell);
            }
        },
        [piles] {
            return Counted("saved loot piles standing",
                           engine::Engine::Current().FindObjectsOfType<game::Loot>().size(), piles);
        });
}
BENCHMARK(BM_StartUpSavedLoots)->ArgName("loots")->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_StartUpInventory(benchmark::State& state) {
    const auto rows = static_cast<std::size_t>(state.range(0));
    StartUp(
        state, nullptr,
        [rows](game::GameData& record, game::MapState&) {
            for (std::size_t i = record.inventory.size(); i < rows; ++i)
                record.inventory.emplace_back("m_" + std::to_string(100 + i), static_cast<int>(i % 7));
        },
        [rows] {
            const auto* data = game::ManagerContainer::FindManager<game::DataController>();
            const std::size_t held =
                data != nullptr && data->gameData() ? data->gameData()->inventory.size() : 0;
            return held >= rows ? std::string() : Counted("inventory rows loaded", held, rows);
        });
}
BENCHMARK(BM_StartUpInventory)->ArgName("rows")->Arg(0)->Arg(30000)->Unit(benchmark::kMillisecond);

} // namespace
