// What the island targets share: a short headless run of the game up to island 1 on a content folder whose
// island 1 can be replaced, and the memory the process may take for it.
#pragma once

#include "FuzzSupport.h"

#include "app/shell/Simulation.h"
#include "engine/io/Resources.h"

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace fuzzing {

// No island may make the game take more than this (peak resident memory, sanitizers included): the
// limit libFuzzer runs with (README.md), so a run over it is a finding in the replay too.
constexpr long kIslandMemoryCapKb = 2048L * 1024;

// A content folder that is the shipped one except for island 1's layout and zone sheet, which each input
// writes: every other entry is a link to the shipped one.
class IslandContent {
public:
    static IslandContent& Instance() {
        static IslandContent content;
        return content;
    }

    void Write(std::string_view layout, std::string_view zones) {
        std::ofstream(root_ / "Maps" / "MAP_1.json", std::ios::binary | std::ios::trunc)
            .write(layout.data(), static_cast<std::streamsize>(layout.size()));
        std::ofstream(root_ / "MAPCONFIG_1.json", std::ios::binary | std::ios::trunc)
            .write(zones.data(), static_cast<std::streamsize>(zones.size()));
        engine::Resources::SetContentRoot(root_);
    }
    // The shipped texts of island 1.
    const std::string& ShippedLayout() const { return shippedLayout_; }
    const std::string& ShippedZones() const { return shippedZones_; }

private:
    IslandContent() {
        namespace fs = std::filesystem;
        const auto shipped = engine::Resources::ContentRoot();
        Require(shipped.has_value(), "the shipped content folder is found");
        std::string pattern = (fs::temp_directory_path() / "island-fuzz-content-XXXXXX").string();
        Require(::mkdtemp(pattern.data()) != nullptr, "a scratch content folder is made");
        root_ = pattern;
        for (const auto& entry : fs::directory_iterator(*shipped)) {
            const std::string name = entry.path().filename().string();
            if (name == "Maps" || name == "MAPCONFIG_1.json") continue;
            fs::create_directory_symlink(entry.path(), root_ / name);
        }
        fs::create_directories(root_ / "Maps");
        for (const auto& entry : fs::directory_iterator(*shipped / "Maps")) {
            if (entry.path().filename() != "MAP_1.json")
                fs::create_symlink(entry.path(), root_ / "Maps" / entry.path().filename());
        }
        shippedLayout_ = *engine::Resources::LoadText("Maps/MAP_1");
        shippedZones_ = *engine::Resources::LoadText("MAPCONFIG_1");
    }
    ~IslandContent() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    std::filesystem::path root_;
    std::string shippedLayout_;
    std::string shippedZones_;
};

// Boots the game headless into island 1 (a fixed clock and seed) and plays a moment of it; `dataDir`
// empty: a fresh folder. Whatever the input, the game reaches the island, and within the memory cap.
inline nlohmann::ordered_json RunToIsland1(const std::string& dataDir = {}) {
    game::SimulationOptions options;
    options.dataDir = dataDir;
    options.seconds = 2; // the island is up after about 1.1 s
    options.utcStart = 1767225600;
    options.seed = 1;
    game::Simulation simulation(options);
    Require(simulation.Run(), "the run ends well: " + simulation.error());
    Require(simulation.summary().value("scene", "") == "MAP_1", "the game reaches island 1");
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    Require(usage.ru_maxrss < kIslandMemoryCapKb, "the island stays within the memory cap");
    return simulation.summary();
}

} // namespace fuzzing
