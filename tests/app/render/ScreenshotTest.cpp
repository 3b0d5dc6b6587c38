// Screenshots of a headless run: at the end and from the script, at the screen's size, and the errors
// of a picture that cannot be written or a runner that cannot draw.
#include "app/render/Screenshot.h"
#include "app/render/SdlLibraries.h"
#include "app/shell/Simulation.h"
#include "engine/scene/Screen.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

// Runs headless simulations from a short script in a fresh temporary folder, then checks the
// pictures or the error they leave behind. Options writes the script and connects the screenshot
// callback, a test adjusts those options and runs a Simulation, and PngSize reads the pictures
// back from disk. The SDL member lives as long as the fixture, so it outlasts the simulations
// created inside a test.
class ScreenshotTest : public ::testing::Test {
protected:
    ScreenshotTest() {
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() / ("island-shot-test-" + std::to_string(rd()));
        std::filesystem::create_directories(dir);
    }
    ~ScreenshotTest() override {
        // With an error_code a failed removal is reported in ec rather than thrown; an exception
        // leaving this destructor would end the process.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    game::SimulationOptions Options(const std::string& script) {
        game::SimulationOptions options;
        options.dataDir = (dir / "data").string();
        options.utcStart = 1767225600;
        options.scriptFile = (dir / "script").string();
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before a simulation reads it. A second call overwrites the same file.
        std::ofstream(options.scriptFile) << script;
        options.screenshot = [](const std::string& file, std::string& error) {
            return game::Screenshot::Save(file, error);
        };
        return options;
    }
    static std::pair<int, int> PngSize(const std::filesystem::path& file) {
        SDL_Surface* s = IMG_Load(file.string().c_str());
        // A missing or undecodable picture gives {0, 0}, which fails the size comparison instead
        // of crashing the test.
        if (s == nullptr) return {0, 0};
        const std::pair<int, int> size{s->w, s->h};
        SDL_FreeSurface(s);
        return size;
    }

    game::SdlLibraries sdl;
    std::filesystem::path dir;
};

TEST_F(ScreenshotTest, ScriptAndEndOfRunPicturesAtTheScreensSize) {
    auto options = Options("wait 0.5\nscreenshot " + (dir / "early.png").string() + "\nwait 0.5\n");
    options.screenshotFile = (dir / "end.png").string();
    game::Simulation simulation(options);
    ASSERT_TRUE(simulation.Run()) << simulation.error();
    EXPECT_EQ(PngSize(dir / "early.png"), std::make_pair(engine::Screen::width(), engine::Screen::height()));
    EXPECT_EQ(PngSize(dir / "end.png"), std::make_pair(engine::Screen::width(), engine::Screen::height()));
    // Arrays compare in order: the script's picture must be listed before the one taken at the end
    // of the run.
    EXPECT_EQ(simulation.summary()["screenshots"],
              nlohmann::ordered_json::array({(dir / "early.png").string(), (dir / "end.png").string()}));
}

TEST_F(ScreenshotTest, PicturesThatCannotBeMadeFailTheRunWithAReason) {
    struct Case {
        const char* name;
        std::string script;
        bool withDrawing;
        std::string error;
    };
    const std::vector<Case> cases{
        {"no file", "screenshot\n", true, "script line 1: screenshot needs a file"},
        {"unwritable", "screenshot /nonexistent-folder/x.png\n", true,
         "screenshot /nonexistent-folder/x.png: cannot write"},
        {"no drawing", "screenshot " + (dir / "a.png").string() + "\n", false,
         "this runner cannot draw screenshots"},
    };
    for (const Case& c : cases) {
        auto options = Options(c.script);
        // The path in this case lies in the existing temporary folder, so the empty callback is
        // what has to fail the run.
        if (!c.withDrawing) options.screenshot = nullptr;
        game::Simulation simulation(options);
        EXPECT_FALSE(simulation.Run()) << c.name;
        // Only the start of the message is compared, so "cannot write" may be followed by a
        // further reason. A message shorter than expected is compared whole and fails.
        EXPECT_EQ(simulation.error().substr(0, c.error.size()), c.error)
            << c.name << ": " << simulation.error();
    }
}

} // namespace
