// The headless runner's script: one command a line, run in order against the simulated clock. Reviews and
// the demo play the game through it, so the commands and their meaning stay as they are once published;
// new ones may join.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace game {

class SimulationScript {
public:
    // What the runner does for the commands that reach outside the game.
    struct Actions {
        // "screenshot FILE": false with `error` set when it failed.
        std::function<bool(const std::string& file, std::string& error)> screenshot;
        // "summary": prints the summary as it stands now.
        std::function<void()> summary;
    };

    // The command list as `island-sim --help` prints it.
    static const char* Help();

    // Reads every line first, so a bad line is reported before any time is simulated. False with `error`
    // ("script line N: ...") for an unknown command or bad arguments.
    bool Parse(std::istream& in, std::string& error);
    // Runs the commands in order on the running engine. False with `error` at the first command that
    // cannot act (nothing on the screen to tap, a point off the screen, no such popup).
    bool Run(engine::Engine& engine, const Actions& actions, std::string& error);

    // Where the script's targets are on the screen (pixels, bottom-left origin, y up); none when there is
    // no such target or no map camera. Kept public for the tests that check what the commands aim at.
    static std::optional<engine::Vector2> CellScreenPoint(engine::Vector2Int cell);
    static std::optional<engine::Vector2> ObjectScreenPoint(const std::string& id);
    static std::optional<engine::Vector2> InterfaceScreenPoint(const std::string& pathEnd);

    // The standin lines that open the script, applied before the game starts; Run goes on after them.
    bool RunLeadingStandIns(std::string& error);

private:
    struct Command {
        int line = 0;
        std::string name;
        std::vector<double> numbers;
        std::string text;     // a file, id, key, interface path or popup name
        std::string argument; // the rest of a popup line
    };
    bool Execute(engine::Engine& engine, const Command& command, const Actions& actions, std::string& error);

    std::vector<Command> commands_;
    std::size_t started_ = 0;
};

} // namespace game
