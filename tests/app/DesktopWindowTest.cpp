// The window refuses to run where nobody could see it, so ./play can show the headless demo instead.
#include "app/DesktopWindow.h"
#include "support/EngineFixture.h"

#include <SDL.h>

#include <cstdlib>

namespace {

class DesktopWindowTest : public testsupport::EngineFixture {};

TEST_F(DesktopWindowTest, ADriverThatShowsNothingIsNoWindowUnlessAskedForByName) {
    // What SDL picks by itself on a machine without a display.
    unsetenv("SDL_VIDEODRIVER");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    game::WindowOptions options;
    options.closeAfterSeconds = 0.01;
    game::DesktopWindow window(options);
    std::string error;
    EXPECT_FALSE(window.Run(engine, error));
    EXPECT_FALSE(window.opened());
    EXPECT_EQ(error, "cannot open a window: no display");
    EXPECT_EQ(engine.frameCount(), 0);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
}

} // namespace
