// island: the game in a desktop window. It boots exactly as the headless runner does; the window only
// adds drawing, real input, sound and the real clock.
#include "app/DesktopWindow.h"
#include "app/render/FontLibrary.h"
#include "app/render/SdlLibraries.h"
#include "app/render/TtfTextMetrics.h"
#include "content/Simulation.h"
#include "engine/DataFolder.h"
#include "engine/TextMetrics.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

namespace {

// The exit status when no window could be opened, so ./play can show the headless demo instead.
constexpr int kNoWindow = 3;

void Usage() {
    std::cerr << "usage: island [--data-dir DIR] [--size WxH] [--close-after S] [--screenshot FILE.png]\n"
                 "              [--report FILE] [--summary]\n"
                 "  --data-dir DIR    persistent data folder (default: " << engine::DataFolder::DefaultRoot().string() << ")\n"
                 "  --size WxH        window size (default 540x960)\n"
                 "  --close-after S   close the window after S real seconds, as the user would\n"
                 "  --screenshot F    save the window's last frame as the PNG file F when it closes\n"
                 "  --report FILE     keep what the window saw (frames, touches, pause and quit) in FILE as JSON\n"
                 "  --summary         print the headless runner's summary of the end state\n";
}

bool ParseNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0';
}

} // namespace

int main(int argc, char** argv) {
    game::SimulationOptions options;
    options.dataDir = engine::DataFolder::DefaultRoot().string();
    game::WindowOptions window;
    bool summary = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::cerr << "island: " << name << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        double number = 0;
        if (arg == "--data-dir") {
            options.dataDir = value("--data-dir");
        } else if (arg == "--size") {
            const std::string size = value("--size");
            int w = 0, h = 0;
            char x = 0;
            if (std::sscanf(size.c_str(), "%d%c%d", &w, &x, &h) != 3 || x != 'x' || w < 64 || h < 64 || w > 16384 ||
                h > 16384) {
                std::cerr << "island: --size needs WxH, each 64 to 16384\n";
                return 2;
            }
            window.width = w;
            window.height = h;
        } else if (arg == "--close-after") {
            if (!ParseNumber(value("--close-after"), number) || !(number > 0)) return Usage(), 2;
            window.closeAfterSeconds = number;
        } else if (arg == "--screenshot") {
            window.screenshotFile = value("--screenshot");
        } else if (arg == "--report") {
            window.reportFile = value("--report");
        } else if (arg == "--summary") {
            summary = true;
        } else if (arg == "--help" || arg == "-h") {
            Usage();
            return 0;
        } else {
            std::cerr << "island: unknown option " << arg << "\n";
            Usage();
            return 2;
        }
    }

    game::SdlLibraries sdl;
    if (!sdl.ok()) {
        std::cerr << "island: " << sdl.error() << "\n";
        return 1;
    }
    // Interface texts are laid out with the font they are drawn with.
    game::FontLibrary fonts;
    if (fonts.available()) engine::TextMetrics::Install(std::make_shared<game::TtfTextMetrics>(fonts));

    game::DesktopWindow desktop(window);
    options.drive = [&desktop](engine::Engine& engine, std::string& error) { return desktop.Run(engine, error); };
    game::Simulation game(options);
    const bool ok = game.Run();
    engine::TextMetrics::Install(nullptr);

    if (summary) std::cout << game.summary().dump() << std::endl;
    if (!ok) {
        std::cerr << "island: " << game.error() << "\n";
        return desktop.opened() ? 1 : kNoWindow;
    }
    return 0;
}
