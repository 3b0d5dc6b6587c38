// A game killed at any moment of its saves: every save file still decodes, and what loads is never older
// than the last save that was on the disk whole. And a second copy of the game never shares the folder.
#include "data/records/saved/GameData.h"
#include "data/records/saved/MapState.h"
#include "data/save/SaveFile.h"
#include "engine/io/DataFolder.h"
#include "engine/serial/JsonRecord.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Outcome {
    int status = 0;
    std::string out, err;
};

// Runs the driver on `folder` until it ends or kills itself; what it printed comes back.
Outcome RunDriver(const std::filesystem::path& folder, long killAt) {
    const std::filesystem::path out = folder.parent_path() / (folder.filename().string() + ".out");
    const std::filesystem::path err = folder.parent_path() / (folder.filename().string() + ".err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string kill = std::to_string(killAt);
    std::vector<char*> argv{const_cast<char*>(SAVE_KILL_DRIVER), const_cast<char*>(folder.c_str()),
                            const_cast<char*>(kill.c_str()), nullptr};
    pid_t pid = 0;
    Outcome outcome;
    if (posix_spawn(&pid, SAVE_KILL_DRIVER, &actions, nullptr, argv.data(), environ) != 0) {
        outcome.status = -1;
        return outcome;
    }
    posix_spawn_file_actions_destroy(&actions);
    ::waitpid(pid, &outcome.status, 0);
    auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    outcome.out = read(out);
    outcome.err = read(err);
    return outcome;
}

// The record or island a file holds, read as the game reads it; none when absent or damaged.
template <class Record> std::optional<Record> Read(const std::filesystem::path& file, bool& present) {
    std::ifstream in(file, std::ios::binary);
    present = static_cast<bool>(in);
    if (!in) return std::nullopt;
    std::stringstream bytes;
    bytes << in.rdbuf();
    const auto json = game::SaveFile::DecodeSealed(bytes.str());
    if (!json) return std::nullopt;
    return engine::JsonRecord::FromJson<Record>(*json);
}

int LastSaved(const std::string& out) {
    int last = 0;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string word;
        int round = 0;
        if (words >> word >> round && word == "saved") last = round;
    }
    return last;
}

// The rounds of the record and of the island the driver loaded at its start.
struct Loaded {
    int record = 0;
    int island = 0;
};
std::optional<Loaded> LoadedAtStart(const std::string& out) {
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string word;
        Loaded loaded;
        if (words >> word >> loaded.record >> loaded.island && word == "loaded") return loaded;
    }
    return std::nullopt;
}

TEST(SaveKillTest, KilledAtAnyMomentEverySaveDecodesAndProgressNeverGoesBack) {
    testsupport::TempDataFolder scratch; // the driver's folder lives beside this process's own
    const std::filesystem::path folder = scratch.path() / "game";
    std::filesystem::create_directories(folder);
    std::mt19937 rng(20260101);
    // About ten disk steps make one save, so kills land inside the first thirty saves of a run.
    std::uniform_int_distribution<long> moment(1, 300);
    int lastSaved = 0;
    int killed = 0;
    for (int run = 0; run < 20; ++run) {
        const long killAt = moment(rng);
        SCOPED_TRACE(testing::Message() << "run " << run << ", killed at step " << killAt);
        const Outcome outcome = RunDriver(folder, killAt);
        ASSERT_NE(outcome.status, -1) << "the driver did not start";
        ASSERT_FALSE(WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) != 0) << outcome.err;
        killed += WIFSIGNALED(outcome.status) && WTERMSIG(outcome.status) == SIGKILL ? 1 : 0;
        // The game itself plays the island of its record's save, never one a cut-short save left ahead.
        if (const auto loaded = LoadedAtStart(outcome.out); loaded && loaded->record > 0) {
            EXPECT_EQ(loaded->island, loaded->record) << "the island loaded goes with the record loaded";
        }
        lastSaved = std::max(lastSaved, LastSaved(outcome.out));

        // Every save file there decodes whole.
        std::optional<game::GameData> current, previous;
        bool currentThere = false, previousThere = false;
        current = Read<game::GameData>(folder / "data.dat", currentThere);
        previous = Read<game::GameData>(folder / "data.dat.prev", previousThere);
        EXPECT_TRUE(!currentThere || current) << "data.dat decodes";
        EXPECT_TRUE(!previousThere || previous) << "data.dat.prev decodes";
        bool islandThere = false, islandPreviousThere = false;
        const auto island = Read<game::MapState>(folder / "MAP_1.dat", islandThere);
        const auto islandPrevious = Read<game::MapState>(folder / "MAP_1.dat.prev", islandPreviousThere);
        EXPECT_TRUE(!islandThere || island) << "MAP_1.dat decodes";
        EXPECT_TRUE(!islandPreviousThere || islandPrevious) << "MAP_1.dat.prev decodes";

        // What the game loads (the current file, else its previous generation) is no older than the last
        // save that was whole, and its island no older than its record.
        const auto& loaded = current ? current : previous;
        if (lastSaved > 0) {
            ASSERT_TRUE(loaded) << "a save was completed, so one loads";
            EXPECT_GE(loaded->exp, lastSaved);
            const auto& loadedIsland = island ? island : islandPrevious;
            ASSERT_TRUE(loadedIsland);
            ASSERT_EQ(loadedIsland->buildingStates.size(), 1u);
            const int islandRound = std::stoi(loadedIsland->buildingStates[0].id.substr(8));
            EXPECT_GE(islandRound, loaded->exp) << "the island is written before the record";
        }
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == ".lock" || name == "PlayerPrefs.json" || name.starts_with("data.dat") ||
                        name.starts_with("MAP_1.dat") || name.starts_with(".tmp-"))
                << name;
        }
    }
    EXPECT_GT(killed, 15) << "the kills landed inside the runs";
    EXPECT_GT(lastSaved, 0) << "and saves were completed between them";
}

TEST(SaveKillTest, ASecondCopyOnTheSameFolderDoesNotStart) {
    testsupport::TempDataFolder scratch;
    const std::filesystem::path folder = scratch.path() / "held";
    std::string error;
    ASSERT_TRUE(engine::DataFolder::Lock(folder, &error)) << error;
    const Outcome outcome = RunDriver(folder, 1000000);
    ASSERT_TRUE(WIFEXITED(outcome.status));
    EXPECT_EQ(WEXITSTATUS(outcome.status), 2);
    EXPECT_NE(outcome.err.find(folder.string()), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("in use by another running copy"), std::string::npos) << outcome.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "data.dat")) << "it wrote nothing";
}

} // namespace
