// Application-level notices (pause, resume, quit) and settings, for game code.
#pragma once

#include "engine/scene/Engine.h"

namespace engine {

struct Application {
    static Event<bool>& pauseNotice() { return Engine::Current().pauseNotice(); }
    static Event<>& quitNotice() { return Engine::Current().quitNotice(); }
    static bool isPaused() { return Engine::Current().isPaused(); }
    static int targetFrameRate() { return Engine::Current().targetFrameRate(); }
    static void SetTargetFrameRate(int fps) { Engine::Current().SetTargetFrameRate(fps); }
    static void Quit() { Engine::Current().Quit(); }
};

} // namespace engine
