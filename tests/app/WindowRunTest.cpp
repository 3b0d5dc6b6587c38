// A run driven by the window boots as the headless one does and ends with one pause and one quit,
// however the window closed.
#include "app/shell/Simulation.h"
#include "engine/scene/Engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

TEST(WindowRunTest, APhoneIsSentAwayOnceWhetherTheWindowClosedOrTheRunEnded) {
    struct Case {
        const char* name;
        bool windowCloses; // the window raises pause and quit itself when the user closes it
    };
    for (const Case& c : std::vector<Case>{{"window closed", true}, {"run ended", false}}) {
        std::random_device rd;
        const auto dir =
            std::filesystem::temp_directory_path() / ("island-window-run-" + std::to_string(rd()));
        std::vector<std::string> notices;
        game::SimulationOptions options;
        options.dataDir = dir.string();
        options.utcStart = 1767225600;
        options.drive = [&](engine::Engine& engine, std::string&) {
            engine.pauseNotice().Subscribe(
                [&](bool paused) { notices.push_back(paused ? "pause" : "resume"); });
            engine.quitNotice().Subscribe([&] { notices.push_back("quit"); });
            engine.RunFrames(3);
            if (c.windowCloses) {
                engine.SetPaused(true);
                engine.Quit();
            }
            return true;
        };
        game::Simulation run(options);
        EXPECT_TRUE(run.Run()) << c.name << ": " << run.error();
        EXPECT_EQ(notices, (std::vector<std::string>{"pause", "quit"})) << c.name;
        EXPECT_EQ(run.summary()["frames"], 3) << c.name;
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
}

} // namespace
