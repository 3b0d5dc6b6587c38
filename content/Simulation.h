// A headless run of the game: boots the content, runs simulated frames, reports what happened.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace game {

struct SimulationOptions {
    std::string dataDir;              // empty: a fresh temporary folder
    double seconds = 0;               // simulated seconds at the target frame rate
    std::optional<double> utcStart;   // the wall clock's start; none: the real clock at launch
    std::string scriptFile;           // commands, one per line
};

class Simulation {
public:
    explicit Simulation(SimulationOptions options);
    // Runs the whole simulation; false (with `error()` set) when the options or the script are bad.
    bool Run();
    const std::string& error() const { return error_; }
    // One JSON object: scene, frames, seconds, and what each subsystem adds.
    const nlohmann::ordered_json& summary() const { return summary_; }

private:
    bool RunScript();
    SimulationOptions options_;
    std::string error_;
    nlohmann::ordered_json summary_;
};

} // namespace game
