// island-sim: boots the game headless, runs simulated time, and prints what happened.
#include "app/render/FontLibrary.h"
#include "app/render/Screenshot.h"
#include "app/render/SdlLibraries.h"
#include "app/render/TtfTextMetrics.h"
#include "content/Simulation.h"

#include "engine/TextMetrics.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

namespace {

void Usage() {
    std::cerr << "usage: island-sim [--data-dir DIR] [--seconds S] [--utc T] [--script FILE] [--summary]\n"
                 "                 [--screenshot FILE.png]\n"
                 "  --data-dir DIR  persistent data folder (default: a fresh temporary folder)\n"
                 "  --seconds S     simulated seconds at 60 frames per second (default 0)\n"
                 "  --utc T         wall clock start, Unix seconds (default: the real clock)\n"
                 "  --script FILE   commands to run before the remaining seconds\n"
                 "  --summary       print one JSON object describing the end state\n"
                 "  --screenshot F  draw the screen into the PNG file F at the end (the script can take\n"
                 "                  more with 'screenshot FILE'); needs no display\n";
}

bool ParseNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0';
}

} // namespace

int main(int argc, char** argv) {
    game::SimulationOptions options;
    bool summary = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::cerr << "island-sim: " << name << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        double number = 0;
        if (arg == "--data-dir") {
            options.dataDir = value("--data-dir");
        } else if (arg == "--seconds") {
            if (!ParseNumber(value("--seconds"), number)) return Usage(), 2;
            options.seconds = number;
        } else if (arg == "--utc") {
            if (!ParseNumber(value("--utc"), number)) return Usage(), 2;
            options.utcStart = number;
        } else if (arg == "--script") {
            options.scriptFile = value("--script");
        } else if (arg == "--screenshot") {
            options.screenshotFile = value("--screenshot");
        } else if (arg == "--summary") {
            summary = true;
        } else if (arg == "--help" || arg == "-h") {
            Usage();
            return 0;
        } else {
            std::cerr << "island-sim: unknown option " << arg << "\n";
            Usage();
            return 2;
        }
    }
    // Pictures: texts are laid out with the real font's measures, as in the window.
    options.screenshot = [](const std::string& file, std::string& error) { return game::Screenshot::Save(file, error); };
    game::SdlLibraries sdl;
    std::unique_ptr<game::FontLibrary> fonts;
    if (sdl.ok()) {
        fonts = std::make_unique<game::FontLibrary>();
        if (fonts->available()) engine::TextMetrics::Install(std::make_shared<game::TtfTextMetrics>(*fonts));
    }
    game::Simulation simulation(options);
    const bool ok = simulation.Run();
    engine::TextMetrics::Install(nullptr);
    if (summary) std::cout << simulation.summary().dump() << std::endl;
    if (!ok) {
        std::cerr << "island-sim: " << simulation.error() << "\n";
        return 1;
    }
    return 0;
}
