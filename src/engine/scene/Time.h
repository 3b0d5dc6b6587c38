// Frame time of the running engine: game time follows the time scale, unscaled time does not.
#pragma once

#include "engine/scene/Engine.h"

namespace engine {

struct Time {
    static double time() { return Engine::Current().time(); }
    static double deltaTime() { return Engine::Current().deltaTime(); }
    static double unscaledTime() { return Engine::Current().unscaledTime(); }
    static double unscaledDeltaTime() { return Engine::Current().unscaledDeltaTime(); }
    static double realtimeSinceStartup() { return Engine::Current().unscaledTime(); }
    static double timeScale() { return Engine::Current().timeScale(); }
    static void SetTimeScale(double scale) { Engine::Current().SetTimeScale(scale); }
    static int64_t frameCount() { return Engine::Current().frameCount(); }
};

} // namespace engine
