// A booted saved-data manager over a fresh data folder, the shipped design tables, a game clock set by the
// test, and a file interface that records, delays or refuses what the manager writes.
#pragma once

#include "ShippedContentFixture.h"
#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "data/accessors/island/DataWrapperBuilding.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/player/DataWrapperStorage.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/accessors/progress/DataWrapperTutorialDialog.h"
#include "data/records/saved/GameData.h"
#include "data/records/saved/MapState.h"
#include "data/save/DataController.h"
#include "data/save/SaveFile.h"
#include "data/tables/ConfigController.h"
#include "engine/io/DataFolder.h"
#include "engine/io/FileSystem.h"
#include "engine/io/OrderedFileWriter.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/JsonRecord.h"
#include "support/EngineFixture.h"
#include "support/FailingFileSystem.h"
#include "support/TempDataFolder.h"
#include "support/WriteGate.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// The failing disk, which can also refuse new files (a read-only folder), hold island writes back at a
// gate, and record which files were replaced.
class SaveFileSystem : public FailingFileSystem {
public:
    std::atomic<bool> readOnly{false};
    // Island files wait here before they replace the old ones (the background writer's side only).
    WriteGate islandWrites;

    // The file names replaced with new bytes so far, in order, and then forgotten.
    std::vector<std::string> TakeReplaced() {
        std::lock_guard lock(mutex_);
        return std::exchange(replaced_, {});
    }

    // Reads of the file of this name fail (as a busy disk or a lack of handles does) this many times;
    // negative: always.
    void FailReads(std::string fileName, int times) {
        std::lock_guard lock(mutex_);
        failReadOf_ = std::move(fileName);
        failReads_ = times;
    }
    // Writes that would replace a file whose name starts so find no room (a full disk for those files).
    void FillDiskFor(std::string prefix) {
        std::lock_guard lock(mutex_);
        fullFor_ = std::move(prefix);
    }

    int CreateExclusive(const Path& path, std::string& error) override {
        if (readOnly) return error = "read-only file system", -1;
        return FailingFileSystem::CreateExclusive(path, error);
    }
    std::optional<std::string> ReadAll(const Path& path, std::string& error) override {
        {
            std::lock_guard lock(mutex_);
            if (failReads_ != 0 && path.filename() == failReadOf_) {
                if (failReads_ > 0) --failReads_;
                error = "input/output error";
                return std::nullopt;
            }
        }
        return FailingFileSystem::ReadAll(path, error);
    }
    bool Rename(const Path& from, const Path& to, std::string& error) override {
        const std::string name = to.filename().string();
        {
            std::lock_guard lock(mutex_);
            if (!fullFor_.empty() && name.starts_with(fullFor_) &&
                FileSystem::IsTemporaryName(from.filename().string()))
                return error = "no space left on device", false;
        }
        if (name.starts_with("MAP_")) islandWrites.Pass();
        if (!FailingFileSystem::Rename(from, to, error)) return false;
        // Replaced with new bytes: a file moved to another name (a previous generation kept) is not.
        if (!FileSystem::IsTemporaryName(from.filename().string())) return true;
        std::lock_guard lock(mutex_);
        replaced_.push_back(name);
        return true;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> replaced_;
    std::string failReadOf_;
    int failReads_ = 0;
    std::string fullFor_;
};

constexpr int32_t kNow = 1767225600; // 2026-01-01T00:00:00Z

class SaveFixture : public NeedsShippedContent, public EngineFixture {
protected:
    SaveFixture() {
        Forget();
        engine::PlayerPrefs::Reload();
        engine::FileSystem::SetInstance(&files);
    }
    ~SaveFixture() override {
        if (controller) controller->WaitForPendingWrites();
        engine::OrderedFileWriter::Instance().WaitUntilIdle();
        engine::FileSystem::SetInstance(nullptr);
        Forget();
    }

    static void Forget() {
        DataWrapperInfoReset();
        game::DataWrapperQuest::ResetQueuedCalls();
        game::TimeManager::ResetForNewRun();
    }
    static void DataWrapperInfoReset() { game::DataWrapperInfo::ResetStatics(); }

    // The splash scene's managers: the bus, the design tables, then the saved-data manager with every
    // accessor.
    void Boot() {
        controller = std::make_shared<game::DataController>();
        controller->dataWrappers = {std::make_shared<game::DataWrapperInfo>(),
                                    std::make_shared<game::DataWrapperItem>(),
                                    std::make_shared<game::DataWrapperStorage>(),
                                    std::make_shared<game::DataWrapperBuilding>(),
                                    std::make_shared<game::DataWrapperQuest>(),
                                    std::make_shared<game::DataWrapperTutorialDialog>()};
        bus = std::make_shared<game::MessageManager>();
        auto config = std::make_shared<game::ConfigController>();
        config->configHolders = game::ConfigController::AllConfigHolders();
        engine.RegisterScene("Splash", [bus = bus, config, data = controller] {
            auto* container =
                engine::GameObject::Create("ManagerContainer")->AddComponent<game::ManagerContainer>();
            container->managerGroups = {{{bus}}, {{config}}, {{data}}};
        });
        engine.LoadScene("Splash");
        for (int i = 0;
             i < 20 && !(game::ManagerContainer::Instance() && game::ManagerContainer::Instance()->HasInit());
             ++i) {
            Frames(1);
        }
        ASSERT_TRUE(game::ManagerContainer::Instance()->HasInit());
    }

    // The game clock with its server time received.
    void StartClock(int32_t now = kNow) {
        if (!clock) {
            auto* clockObject = engine::GameObject::Create("TimeManager");
            engine::GameObject::DontDestroyOnLoad(clockObject);
            clock = clockObject->AddComponent<game::TimeManager>();
            Frames(1); // its start waits for the server
        }
        clock->UpdateTime(now);
    }
    // Moves the clock without waiting (the counter keeps adding a second per real second).
    static void SetNow(int32_t now) { game::TimeManager::unixTimeNow = now - game::TimeManager::alterTime; }

    game::GameData& Data() { return *controller->gameData(); }

    // A save file as the game writes it.
    static void WriteSave(const std::string& file, const std::string& json) {
        ASSERT_TRUE(engine::DataFolder::Write(file, game::SaveFile::Encode(json)));
    }
    static void WriteGameData(const game::GameData& data) {
        WriteSave("data.dat", engine::JsonRecord::ToJson(data));
    }
    static void WriteIsland(const game::MapState& map) {
        WriteSave(game::DataController::MapFileName(map.id), engine::JsonRecord::ToJson(map));
    }
    // The record a save file holds; none when it is absent or does not read.
    template <class T> static std::optional<T> ReadSave(const std::string& file) {
        auto bytes = engine::DataFolder::ReadAll(file);
        if (!bytes) return std::nullopt;
        auto json = game::SaveFile::Decode(*bytes);
        if (!json) return std::nullopt;
        return engine::JsonRecord::FromJson<T>(*json);
    }
    // A kept save: its player finished the first tutorial.
    static game::GameData KeptSave() {
        game::GameData data;
        data.tutorials = {"tt1_1_1", "tt1_1_2"};
        return data;
    }

    std::vector<std::string> Files() const { return engine::DataFolder::ListFiles(); }

    TempDataFolder folder;
    SaveFileSystem files;
    std::shared_ptr<game::DataController> controller;
    std::shared_ptr<game::MessageManager> bus;
    game::TimeManager* clock = nullptr;
};

} // namespace testsupport
