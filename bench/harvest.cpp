// Island 1 as a new game, headless: 500 minerals harvested by three workers, each harvest queued as the
// bubble's confirm queues it and worked to its completion. Reports the game logic's time per frame (goal:
// no frame above 2 ms). Harvested minerals are made to stand again so that the island never runs out.
#include "content/Content.h"
#include "core/clock/TimeManager.h"
#include "data/accessors/island/DataWrapperResource.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/records/saved/ResourceState.h"
#include "data/tables/ShippedContent.h"
#include "engine/base/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/Engine.h"
#include "engine/scene/FindObjectsOfType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "objects/minerals/Mineral.h"
#include "world/characters/Character.h"
#include "world/characters/CharacterController.h"
#include "world/map/MapManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

using namespace game;

constexpr int kHarvests = 500;
constexpr int kWorkers = 3;
constexpr int kFrameLimit = 60 * 60 * 30; // half an hour of game time: a stalled run ends

// Every scene-placed mineral that is hidden after its chain was harvested stands again as its first stage.
void StandAgain(const std::vector<engine::WeakRef<Mineral>>& placed) {
    for (const auto& entry : placed) {
        Mineral* mineral = entry.Get();
        if (mineral == nullptr || mineral->gameObject()->activeSelf()) continue;
        ResourceState* state = DataWrapperResource::GetResourceState(mineral->CurrentCellPos());
        if (state == nullptr || state->timeStampHarvest == 0) continue;
        state->id.clear();
        state->timeStampHarvest = 0;
        mineral->gameObject()->SetActive(true);
    }
}

// The workers without work get the next standing minerals that they can reach.
void HandOutWork(const std::vector<Character*>& workers, int& queued) {
    MapManager* map = MapManager::Instance();
    if (map == nullptr) return;
    std::vector<Mineral*> standing = map->GetAllMinerals();
    for (Character* worker : workers) {
        if (queued >= kHarvests || worker->IsHarvesting()) continue;
        for (Mineral* mineral : standing) {
            if (mineral->isHarvesting || !mineral->gameObject()->activeInHierarchy()) continue;
            if (!worker->CanMoveTo(mineral->area.AllPositionNextTo())) continue;
            mineral->harvestor = worker;
            mineral->OnClickHarvest();
            if (mineral->isHarvesting) {
                ++queued;
                break;
            }
        }
    }
}

void BM_Harvest500MineralsWithThreeWorkers(benchmark::State& state) {
    if (const auto missing = ShippedContent::Prepare()) {
        state.SkipWithError(missing->c_str());
        return;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "island-harvest-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no temporary data folder");
        return;
    }
    engine::DataFolder::SetRoot(pattern);
    engine::LogCapture quiet;
    for (auto _ : state) {
        TimeManager::ResetForNewRun();
        DataWrapperInfo::ResetStatics();
        engine::PlayerPrefs::Reload();
        engine::Engine engine;
        RegisterContent();
        engine.LoadScene(FIRST_SCENE);
        for (int i = 0; i < 900 && !(engine.activeScene() && engine.activeScene()->name() == "MAP_1"); ++i)
            engine.RunFrames(1);
        engine.RunSeconds(3);
        CharacterController* controller = CharacterController::Instance();
        if (controller == nullptr) {
            state.SkipWithError("island 1 did not come up");
            return;
        }
        std::vector<Character*> workers;
        for (const auto& entry : controller->characters) {
            if (Character* worker = entry.Get(); worker != nullptr && workers.size() < kWorkers) {
                worker->gameObject()->SetActive(true);
                workers.push_back(worker);
            }
        }
        std::vector<engine::WeakRef<Mineral>> placed;
        for (Mineral* mineral : engine.FindObjectsOfType<Mineral>(true))
            placed.emplace_back(mineral);
        DataWrapperItem::SetEnergy(DataWrapperItem::MAX_COUNT);
        DataWrapperInfo::SetMaxInventory(DataWrapperItem::MAX_COUNT);

        int queued = 0;
        int frames = 0;
        double total = 0;
        double worst = 0;
        auto busy = [&] {
            return std::any_of(workers.begin(), workers.end(),
                               [](Character* w) { return w->IsHarvesting(); });
        };
        while ((queued < kHarvests || busy()) && frames < kFrameLimit) {
            HandOutWork(workers, queued);
            if (queued < kHarvests && !busy()) StandAgain(placed);
            const auto start = std::chrono::steady_clock::now();
            engine.RunFrames(1);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            total += ms;
            worst = std::max(worst, ms);
            ++frames;
        }
        state.counters["harvests"] = queued;
        state.counters["frames"] = frames;
        state.counters["mean_frame_ms"] = frames > 0 ? total / frames : 0;
        state.counters["max_frame_ms"] = worst;
    }
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
}
BENCHMARK(BM_Harvest500MineralsWithThreeWorkers)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
