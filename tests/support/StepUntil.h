// Steps the main loop until a condition holds, waiting for other threads' work between frames.
#pragma once

#include "engine/scene/Engine.h"
#include "engine/scene/MainThreadDispatcher.h"

#include <algorithm>
#include <chrono>
#include <functional>

namespace testsupport {

// Between frames it waits (bounded) for work posted to the main thread instead of spinning, so
// frames are stepped only as completions arrive. False when `bound` passed first.
inline bool StepUntil(engine::Engine& engine, const std::function<bool()>& done,
                      std::chrono::milliseconds bound = std::chrono::milliseconds(5000)) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + bound;
    for (int frame = 0; frame < 1000000; ++frame) {
        if (done()) return true;
        const auto now = Clock::now();
        if (now >= deadline) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        engine::MainThreadDispatcher::Instance().WaitForWork(std::min(left, std::chrono::milliseconds(50)));
        engine.Step(engine.FrameDuration());
    }
    return done();
}

} // namespace testsupport
