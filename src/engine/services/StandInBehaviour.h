// How a stand-in of an outside service answers: succeed, fail with a text, cancel, or never (hold),
// each after an optional delay of real time. Set by tests, by "standins.json" and by script commands.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace engine {

struct StandInBehaviour {
    enum class Outcome { Succeed, Fail, Cancel, Hold };
    Outcome outcome = Outcome::Succeed;
    std::string failText; // what a failure says
    double delaySeconds = 0;

    // One setting: "succeed", "fail TEXT", "cancel", "hold" or "delay S" (S seconds, 0 or more). The
    // error says what is wrong; then nothing changes.
    std::optional<std::string> Apply(const std::string& setting, const std::string& value);

    // Runs `answer` with the outcome on a later frame, after the delay; a held answer never runs.
    void Answer(std::function<void(Outcome, const std::string& failText)> answer) const;
};

} // namespace engine
