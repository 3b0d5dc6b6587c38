// Stand-in answers: on a later frame, after the delay, through the main-thread dispatcher.
#include "engine/services/StandInBehaviour.h"

#include "engine/scene/Engine.h"
#include "engine/scene/MainThreadDispatcher.h"

#include <charconv>
#include <cmath>
#include <memory>

namespace engine {

// Turns a setting word into a stored outcome, failure text or delay, and later gives that outcome
// to a caller's callback. Apply checks before it assigns, so a refused setting leaves the fields
// alone, and the outcome and the delay are kept apart: "delay 2" then "cancel" cancels after 2
// seconds. Answer copies the fields when it is called, and AnswerAt passes them from frame to
// frame through the dispatcher until they are due.
std::optional<std::string> StandInBehaviour::Apply(const std::string& setting, const std::string& value) {
    if (setting == "succeed" || setting == "cancel" || setting == "hold") {
        if (!value.empty()) return "\"" + setting + "\" takes no value";
        outcome = setting == "succeed"  ? Outcome::Succeed
                  : setting == "cancel" ? Outcome::Cancel
                                        : Outcome::Hold;
        return std::nullopt;
    }
    if (setting == "fail") {
        if (value.empty()) return "\"fail\" needs the text of the failure";
        outcome = Outcome::Fail;
        failText = value;
        return std::nullopt;
    }
    if (setting == "delay") {
        double seconds = -1;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
        // The whole text has to be the number: "1.5s" stops at the "s" and is refused. "inf" does
        // parse, hence the finite check.
        if (value.empty() || error != std::errc() || end != value.data() + value.size() ||
            !std::isfinite(seconds) || seconds < 0)
            return "\"delay\" needs a number of seconds, 0 or more";
        delaySeconds = seconds;
        return std::nullopt;
    }
    return "unknown setting \"" + setting + "\" (succeed, fail TEXT, cancel, hold, delay S)";
}

namespace {
// Reposts itself each frame until its time has come.
void AnswerAt(double due, std::function<void()> run) {
    MainThreadDispatcher::Instance().Post([due, run = std::move(run)]() mutable {
        // The small tolerance keeps rounding in the sum of time and delay from costing one more
        // frame.
        if (Engine::Current().unscaledTime() + 1e-9 >= due) {
            run();
            return;
        }
        AnswerAt(due, std::move(run));
    });
}
} // namespace

void StandInBehaviour::Answer(std::function<void(Outcome, const std::string& failText)> answer) const {
    if (outcome == Outcome::Hold || !answer) return;
    // Copies rather than this are captured, so a setting applied later, or the end of this object,
    // does not alter an answer on its way.
    const Outcome result = outcome;
    std::string text = failText;
    AnswerAt(Engine::Current().unscaledTime() + delaySeconds,
             [answer = std::move(answer), result, text = std::move(text)] { answer(result, text); });
}

} // namespace engine
