// island: the game in a desktop window. It boots exactly as the headless runner does; the window only
// adds drawing, real input, sound and the real clock.
#include "app/DesktopWindow.h"
#include "app/render/FontLibrary.h"
#include "app/render/SdlLibraries.h"
#include "app/render/TtfTextMetrics.h"
#include "app/shell/CommandLine.h"
#include "app/shell/Simulation.h"
#include "data/tables/ShippedContent.h"
#include "engine/io/DataFolder.h"
#include "engine/services/AdMediation.h"
#include "engine/ui/canvas/TextMetrics.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace {

// The exit status when no window could be opened, so ./play can show the headless demo instead.
constexpr int kNoWindow = 3;

void Usage() {
    std::cerr
        << "usage: island [--content-dir DIR] [--data-dir DIR] [--size WxH] [--close-after S]\n"
           "              [--screenshot FILE.png] [--report FILE] [--summary] [--hosts FILE]\n"
           "  --content-dir DIR the game's content folder (default: $ISLAND_CONTENT_DIR, else\n"
           "                    <prefix>/share/island/content beside <prefix>/bin, else the source tree's)\n"
           "  --data-dir DIR    persistent data folder (default: "
        << engine::DataFolder::DefaultRoot().string()
        << ")\n"
           "  --size WxH        window size (default 540x960)\n"
           "  --close-after S   close the window after S real seconds, as the user would\n"
           "  --screenshot F    save the window's last frame as the PNG file F when it closes\n"
           "  --report FILE     keep what the window saw (frames, touches, pause and quit) in FILE as JSON\n"
           "  --summary         print the headless runner's summary of the end state\n"
           "  --hosts FILE      the outside services' base URLs by role, as JSON (default: this build's;\n"
           "                    a role without one works offline); https, plain http only to loopback\n";
}

} // namespace

int main(int argc, char** argv) {
    game::SimulationOptions options;
    options.dataDir = engine::DataFolder::DefaultRoot().string();
    game::WindowOptions window;
    bool summary = false;
    std::optional<std::filesystem::path> contentDir;
    game::CommandLine args("island", argc, argv);
    while (args.Next()) {
        const std::string& arg = args.option();
        if (arg == "--content-dir") {
            contentDir = args.Value();
        } else if (arg == "--data-dir") {
            options.dataDir = args.Value();
        } else if (arg == "--size") {
            const std::optional<game::CommandLine::Size> size = args.ScreenSize();
            if (!size) {
                args.Error("--size needs WxH (or W H), each 64 to 16384");
                return 2;
            }
            window.width = size->width;
            window.height = size->height;
        } else if (arg == "--close-after") {
            const std::optional<double> seconds = args.Number();
            if (!seconds || !(*seconds > 0)) return Usage(), 2;
            window.closeAfterSeconds = *seconds;
        } else if (arg == "--screenshot") {
            window.screenshotFile = args.Value();
        } else if (arg == "--report") {
            window.reportFile = args.Value();
        } else if (arg == "--hosts") {
            options.hostsFile = args.Value();
        } else if (arg == "--summary") {
            summary = true;
        } else {
            return args.NotOwn(Usage);
        }
    }
    // Without its content the game would play on empty tables: it does not start at all.
    if (const auto missing = game::ShippedContent::Prepare(contentDir)) {
        args.Error(*missing);
        return 2;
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
    // In the window an ad is seen: the mediation stand-in covers the screen while one plays.
    options.onEngineStart = [](engine::Engine&) { engine::AdMediation::Current().viewSeconds = 2; };
    options.drive = [&desktop](engine::Engine& engine, std::string& error) {
        return desktop.Run(engine, error);
    };
    game::Simulation game(options);
    const bool ok = game.Run();
    engine::TextMetrics::Install(nullptr);

    if (summary) std::cout << game.summary().dump() << std::endl;
    if (!ok) {
        args.Error(game.error());
        if (game.folderInUse()) return game::Simulation::kFolderInUseStatus;
        return desktop.opened() ? 1 : kNoWindow;
    }
    return 0;
}
