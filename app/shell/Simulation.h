// A headless run of the game: boots the content, runs simulated frames, reports what happened.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace game {

struct SimulationOptions {
    std::string dataDir;               // empty: a fresh temporary folder
    double seconds = 0;                // simulated seconds at the target frame rate
    std::optional<double> utcStart;    // the wall clock's start; none: the real clock at launch
    std::string scriptFile;            // commands, one per line
    std::optional<std::uint64_t> seed; // the random draws' seed, for a repeatable run; none: drawn at launch
    int screenWidth = 540;             // the screen the run is laid out and drawn on, in pixels
    int screenHeight = 960;
    std::string hostsFile; // the outside services' hosts by role (JSON); empty: the build settings' hosts

    // Draws the screen into a PNG; the drawing lives outside content, so the program running the
    // simulation passes it in. Used at the end of the run when `screenshotFile` is set, and by the
    // script's "screenshot FILE".
    std::function<bool(const std::string& file, std::string& error)> screenshot;
    std::string screenshotFile;
    // Runs further frames after the simulated seconds, until it returns (the window's real-time loop);
    // false with `error` set when it failed.
    std::function<bool(engine::Engine& engine, std::string& error)> drive;
    // Called once the run's engine stands, before the first scene loads (tests watch the scenes it loads).
    std::function<void(engine::Engine& engine)> onEngineStart;
    // Where the script's "summary" goes; none: one line on the standard output.
    std::function<void(const nlohmann::ordered_json& summary)> printSummary;
};

class Simulation {
public:
    // The program's exit status when another running copy holds the data folder.
    static constexpr int kFolderInUseStatus = 2;

    explicit Simulation(SimulationOptions options);
    // Runs the whole simulation; false (with `error()` set) when the options or the script are bad, or when
    // another running copy holds the data folder (`folderInUse()`: nothing was read or written).
    bool Run();
    const std::string& error() const { return error_; }
    bool folderInUse() const { return folderInUse_; }
    // One JSON object: scene, frames, seconds, and what each subsystem adds.
    const nlohmann::ordered_json& summary() const { return summary_; }

private:
    nlohmann::ordered_json Summarize(const engine::Engine& engine, bool temporaryDataDir) const;
    bool TakeScreenshot(const std::string& file);
    SimulationOptions options_;
    std::string error_;
    bool folderInUse_ = false;
    nlohmann::ordered_json summary_;
    nlohmann::ordered_json screenshots_ = nlohmann::ordered_json::array();
    int64_t firstIslandFrame_ = -1;
    double firstIslandSeconds_ = 0;
};

} // namespace game
