// Island 1 as a new game, headless: 500 minerals harvested by three workers, each harvest queued as the
// bubble's confirm queues it and worked to its completion. Reports the game logic's time per frame (goal:
// no frame above 2 ms), as wall time and as the main thread's CPU time (which leaves out the waits for the
// disk and for a loaded machine's other work), the worst wall time of the frames in which the main thread
// waited for nothing (no voluntary switch: no disk flush, no lock), and the harvests queued and completed.
// A run that completes fewer than all of them reports an error instead of its times. Harvested minerals are
// made to stand again so that the island never runs out. The workers are the island's shown plain workers
// (a new game hides the ones not yet unlocked) and workers built beside them up to three; they are sent
// only to minerals that energy pays for (an advert mineral waits for a video that never plays here), that
// a new game has unlocked, that lie in an open zone and that they can reach.
#include "content/Content.h"
#include "content/templates/CharacterTemplates.h"
#include "core/clock/TimeManager.h"
#include "core/container/IMessageHandle.h"
#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "data/accessors/island/DataWrapperResource.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/saved/ResourceState.h"
#include "data/records/sheets/ResourceData.h"
#include "data/tables/ShippedContent.h"
#include "engine/base/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/Engine.h"
#include "engine/scene/FindObjectsOfType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "objects/minerals/Mineral.h"
#include "objects/minerals/MineralAds.h"
#include "world/characters/Character.h"
#include "world/characters/CharacterController.h"
#include "world/characters/StoryCharacter.h"
#include "world/map/MapManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace game;

double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// How often this thread has given up the processor to wait (for the disk, a lock, a sleep).
long ThreadWaits() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

constexpr int kHarvests = 500;
constexpr int kWorkers = 3;
constexpr int kFrameLimit = 60 * 60 * 30; // half an hour of game time: a stalled run ends

// Counts the completed harvests as the game announces them.
class CompletionCounter : public IMessageHandle {
public:
    int count = 0;
    void Handle(const Message& message) override {
        if (message.type == ZelMessageType::OnMiningResource) ++count;
    }
};

// The island's plain workers that stand on it, and further workers built beside the first until there are
// three. A worker the new game has not unlocked is hidden and laid out nowhere: it is left out.
std::vector<Character*> Workers(CharacterController& controller) {
    std::vector<Character*> workers;
    std::vector<int> taken;
    for (const auto& entry : controller.characters) {
        Character* worker = entry.Get();
        if (worker == nullptr) continue;
        taken.push_back(static_cast<int>(worker->characterName));
        if (dynamic_cast<StoryCharacter*>(worker) != nullptr || !worker->gameObject()->activeInHierarchy())
            continue;
        if (workers.size() < kWorkers) workers.push_back(worker);
    }
    if (workers.empty()) return workers;
    for (int name = 0; workers.size() < kWorkers; ++name) {
        if (std::find(taken.begin(), taken.end(), name) != taken.end()) continue;
        Character* first = workers.front();
        MapCharacterLayout entry;
        entry.name = name;
        Character* added =
            BuildCharacter(entry, first->gameObject()->parent(), first->transform().position());
        engine::WeakRef<CharacterController> owner(&controller);
        added->getHarvestQueueCost = [owner](const std::string& id) {
            const CharacterController* workersOwner = owner.Get();
            return workersOwner != nullptr ? workersOwner->GetAllHarvestQueueCost(id) : 0;
        };
        added->gameObject()->SetActive(true);
        controller.characters.emplace_back(added);
        workers.push_back(added);
    }
    return workers;
}

// A mineral the player could send a worker to with energy alone: unlocked for a new game, in an open zone,
// paid in energy (an advert mineral waits for a video that never plays here).
bool HarvestableWithEnergy(const Mineral& mineral) {
    if (dynamic_cast<const MineralAds*>(&mineral) != nullptr) return false;
    const ResourceData* row = mineral.Data();
    if (row == nullptr || row->cost.id != DataWrapperItem::ENERGY) return false;
    if (!row->unlockQuest.empty() && !DataWrapperQuest::IsQuestCompleted(row->unlockQuest)) return false;
    if (DataWrapperInfo::Level() < row->unlockLevel) return false;
    const MapManager* map = MapManager::Instance();
    return map != nullptr && map->IsZoneUnlock(mineral.CurrentCellPos());
}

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
            if (!HarvestableWithEnergy(*mineral)) continue;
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
        std::vector<Character*> workers = Workers(*controller);
        if (workers.size() < kWorkers) {
            state.SkipWithError("island 1 has no worker");
            return;
        }
        engine.RunFrames(1); // the added worker starts
        CompletionCounter completed;
        MessageManager* bus = ManagerContainer::FindManager<MessageManager>();
        if (bus != nullptr) bus->AddSubscriber(ZelMessageType::OnMiningResource, &completed);
        std::vector<engine::WeakRef<Mineral>> placed;
        for (Mineral* mineral : engine.FindObjectsOfType<Mineral>(true))
            placed.emplace_back(mineral);
        DataWrapperItem::SetEnergy(DataWrapperItem::MAX_COUNT);
        DataWrapperInfo::SetMaxInventory(DataWrapperItem::MAX_COUNT);

        int queued = 0;
        int frames = 0;
        double total = 0;
        double worst = 0;
        double worstCpu = 0;
        double worstUnblocked = 0;
        int over = 0;
        int overCpu = 0;
        int overWaiting = 0;
        auto busy = [&] {
            return std::any_of(workers.begin(), workers.end(),
                               [](Character* w) { return w->IsHarvesting(); });
        };
        while ((queued < kHarvests || busy()) && frames < kFrameLimit) {
            HandOutWork(workers, queued);
            if (queued < kHarvests && !busy()) StandAgain(placed);
            const long waitsStart = ThreadWaits();
            const double cpuStart = ThreadCpuMs();
            const auto start = std::chrono::steady_clock::now();
            engine.RunFrames(1);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            const double cpu = ThreadCpuMs() - cpuStart;
            const bool waited = ThreadWaits() != waitsStart;
            total += ms;
            worst = std::max(worst, ms);
            worstCpu = std::max(worstCpu, cpu);
            if (!waited) worstUnblocked = std::max(worstUnblocked, ms);
            over += ms > 2.0 ? 1 : 0;
            overCpu += cpu > 2.0 ? 1 : 0;
            overWaiting += ms > 2.0 && waited ? 1 : 0;
            ++frames;
        }
        if (bus != nullptr) bus->RemoveSubscriber(ZelMessageType::OnMiningResource, &completed);
        state.counters["queued"] = queued;
        state.counters["completed"] = completed.count;
        state.counters["workers"] = static_cast<double>(workers.size());
        state.counters["frames"] = frames;
        state.counters["mean_frame_ms"] = frames > 0 ? total / frames : 0;
        state.counters["max_frame_ms"] = worst;
        state.counters["max_frame_cpu_ms"] = worstCpu;
        state.counters["frames_over_2ms"] = over;
        state.counters["frames_over_2ms_cpu"] = overCpu;
        state.counters["frames_over_2ms_waiting"] = overWaiting;
        state.counters["max_frame_ms_not_waiting"] = worstUnblocked;
        if (completed.count < kHarvests) {
            // The frame times of a run that did not do the work measure idle frames: no figure is taken.
            const std::string why = "completed " + std::to_string(completed.count) + " of " +
                                    std::to_string(kHarvests) + " harvests (" + std::to_string(queued) +
                                    " queued) in " + std::to_string(frames) + " frames";
            state.SkipWithError(why.c_str());
            break;
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
}
BENCHMARK(BM_Harvest500MineralsWithThreeWorkers)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
