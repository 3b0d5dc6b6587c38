// A tiny game for the save kill test: it loads its progress from the data folder given, advances it every
// frame and saves it at once, prints "loaded R I" with the rounds of the record and of the island it
// loaded (0: none), and "saved N" whenever round N is on the disk. It kills itself (as a
// phone kills an app) at the K-th step of a write that the disk sees, so the moments are random but
// bounded and repeatable.
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/records/saved/GameData.h"
#include "data/records/saved/MapState.h"
#include "data/save/DataController.h"
#include "engine/io/DataFolder.h"
#include "engine/io/FileSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/WallClock.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

// Passes every step on and dies at the K-th step that changes the disk.
class KillingFileSystem : public engine::FileSystem {
public:
    explicit KillingFileSystem(long killAt)
        : killAt_(killAt) {}
    bool Write(int handle, std::string_view bytes, std::string& error) override {
        Step();
        return FileSystem::Write(handle, bytes, error);
    }
    bool Flush(int handle, std::string& error) override {
        Step();
        return FileSystem::Flush(handle, error);
    }
    bool Close(int handle, std::string& error) override {
        Step();
        return FileSystem::Close(handle, error);
    }
    bool Rename(const Path& from, const Path& to, std::string& error) override {
        Step();
        return FileSystem::Rename(from, to, error);
    }
    bool FlushFolder(const Path& folder, std::string& error) override {
        Step();
        return FileSystem::FlushFolder(folder, error);
    }

private:
    void Step() {
        if (++steps_ == killAt_) ::kill(::getpid(), SIGKILL);
    }
    std::atomic<long> steps_{0};
    const long killAt_;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: save_kill_driver FOLDER KILL_AT_STEP\n";
        return 64;
    }
    const std::string folder = argv[1];
    std::string error;
    if (!engine::DataFolder::Lock(folder, &error)) {
        std::cerr << error << "\n";
        return 2;
    }
    KillingFileSystem disk(std::atol(argv[2]));
    engine::FileSystem::SetInstance(&disk);
    engine::WallClock::UseFixed(1767225600.0);
    {
        engine::Engine engine;
        engine::DataFolder::SetRoot(folder);
        game::DataController data;
        data.LoadData();
        std::shared_ptr<game::MapState> island = data.LoadMapData(1, false);
        game::DataWrapperInfo::SetCurrentMap(island);
        // The round counter is the record's experience; the island carries the round it was saved with.
        int round = data.gameData()->exp;
        const int islandRound =
            island->buildingStates.empty() ? 0 : std::atoi(island->buildingStates[0].id.substr(8).c_str());
        std::printf("loaded %d %d\n", round, islandRound);
        std::fflush(stdout);
        std::deque<int> started;
        data.saved.Subscribe([&] {
            std::printf("saved %d\n", started.front());
            std::fflush(stdout);
            started.pop_front();
        });
        for (int frame = 0; frame < 400; ++frame) {
            ++round;
            data.gameData()->exp = round;
            island->buildingStates = {game::BuildingState("b_round_" + std::to_string(round))};
            data.SaveData(true);
            if (data.CheckSaveData(true)) started.push_back(round);
            engine.Step(1.0 / 60);
        }
        data.WaitForPendingWrites();
        engine.Step(1.0 / 60);
    }
    engine::FileSystem::SetInstance(nullptr);
    return 0;
}
