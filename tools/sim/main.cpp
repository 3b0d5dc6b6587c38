// island-sim: boots the game headless, runs simulated time, and prints what happened.
#include "app/render/FontLibrary.h"
#include "app/render/Screenshot.h"
#include "app/render/SdlLibraries.h"
#include "app/render/TtfTextMetrics.h"
#include "app/shell/CommandLine.h"
#include "app/shell/Simulation.h"
#include "app/shell/SimulationScript.h"
#include "data/tables/ShippedContent.h"

#include "engine/ui/canvas/TextMetrics.h"

#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace {

// The script commands are appended from SimulationScript's own help, so their list is not repeated
// here. Also handed to NotOwn as a callback, so it must keep taking no arguments.
void Usage() {
    std::cerr
        << "usage: island-sim [--content-dir DIR] [--data-dir DIR] [--seconds S] [--utc T] [--seed N]\n"
           "                 [--script FILE] [--summary] [--screenshot FILE.png] [--size W H]\n"
           "                 [--hosts FILE]\n"
           "  --content-dir D the game's content folder (default: $ISLAND_CONTENT_DIR, else\n"
           "                  <prefix>/share/island/content beside <prefix>/bin, else the source tree's)\n"
           "  --data-dir DIR  persistent data folder (default: a fresh temporary folder)\n"
           "  --seconds S     simulated seconds at 60 frames per second (default 0)\n"
           "  --utc T         wall clock start, Unix seconds (default: the real clock)\n"
           "  --seed N        seed of the game's random draws, for a repeatable run (default: drawn)\n"
           "  --script FILE   commands to run before the remaining seconds (listed below)\n"
           "  --summary       print one JSON object describing the end state\n"
           "  --screenshot F  draw the screen into the PNG file F at the end (the script can take\n"
           "                  more with 'screenshot FILE'); needs no display\n"
           "  --size W H      the screen's width and height in pixels, also WxH (default 540 960)\n"
           "  --hosts FILE    the outside services' base URLs by role, as JSON (default: this build's;\n"
           "                  a role without one works offline); https, plain http only to loopback\n"
        << game::SimulationScript::Help();
}

} // namespace

int main(int argc, char** argv) {
    game::SimulationOptions options;
    bool summary = false;
    std::optional<std::filesystem::path> contentDir;
    game::CommandLine args("island-sim", argc, argv);
    // Each branch takes its option's value itself, so a new option that has one must fetch it
    // before the next call of Next. An option given twice keeps the later value.
    while (args.Next()) {
        const std::string& arg = args.option();
        if (arg == "--content-dir") {
            contentDir = args.Value();
        } else if (arg == "--data-dir") {
            options.dataDir = args.Value();
        } else if (arg == "--seconds") {
            const std::optional<double> seconds = args.Number();
            // The comma runs Usage first and then yields 2 as the return value.
            if (!seconds) return Usage(), 2;
            options.seconds = *seconds;
        } else if (arg == "--utc") {
            const std::optional<double> utc = args.Number();
            if (!utc) return Usage(), 2;
            options.utcStart = *utc;
        } else if (arg == "--seed") {
            const std::optional<double> seed = args.Number();
            // The number arrives as a double, so it is checked before the cast: 42 passes, while
            // 4.5 differs from its floor of 4 and -1 is negative. NaN is refused too, as it never
            // equals itself. Casting a negative value to an unsigned type would be undefined.
            if (!seed || *seed < 0 || *seed != std::floor(*seed)) return Usage(), 2;
            options.seed = static_cast<std::uint64_t>(*seed);
        } else if (arg == "--script") {
            options.scriptFile = args.Value();
        } else if (arg == "--screenshot") {
            options.screenshotFile = args.Value();
        } else if (arg == "--size") {
            const std::optional<game::CommandLine::Size> size = args.ScreenSize();
            if (!size) {
                args.Error("--size needs W H (or WxH), each 64 to 16384");
                return 2;
            }
            options.screenWidth = size->width;
            options.screenHeight = size->height;
        } else if (arg == "--hosts") {
            options.hostsFile = args.Value();
        } else if (arg == "--summary") {
            summary = true;
        } else {
            // An option not matched above is left to CommandLine, whose result becomes the exit
            // status.
            return args.NotOwn(Usage);
        }
    }
    // Without its content the game would play on empty tables: it does not start at all.
    if (const auto missing = game::ShippedContent::Prepare(contentDir)) {
        // Prepare returns a message only when content is missing; an empty result lets the start
        // go on.
        args.Error(*missing);
        return 2;
    }
    // Pictures: texts are laid out with the real font's measures, as in the window.
    options.screenshot = [](const std::string& file, std::string& error) {
        // Set even without --screenshot, because a script can ask for pictures during the run.
        return game::Screenshot::Save(file, error);
    };
    // Declared before the fonts and the simulation: locals are destroyed in reverse order, so the
    // simulation goes first, then the fonts, and the SDL libraries last.
    game::SdlLibraries sdl;
    std::unique_ptr<game::FontLibrary> fonts;
    if (sdl.ok()) {
        fonts = std::make_unique<game::FontLibrary>();
        // Installed before the simulation is built, so its texts are measured this way from the
        // start. If SDL or the fonts are unavailable, nothing is installed and the run still goes
        // ahead.
        if (fonts->available()) engine::TextMetrics::Install(std::make_shared<game::TtfTextMetrics>(*fonts));
    }
    game::Simulation simulation(options);
    const bool ok = simulation.Run();
    // Takes the metrics out while the font library they were built on still exists; it is
    // destroyed when main returns. Harmless to the result, since the run is over by now.
    engine::TextMetrics::Install(nullptr);
    // Printed before the outcome is checked, so a failed run still gives its end state.
    if (summary) std::cout << simulation.summary().dump() << std::endl;
    if (!ok) {
        args.Error(simulation.error());
        // A data folder already in use has a status of its own, so a calling script can tell it
        // from other failed runs, which give 1, and from bad arguments or missing content, which
        // give 2.
        return simulation.folderInUse() ? game::Simulation::kFolderInUseStatus : 1;
    }
    return 0;
}
