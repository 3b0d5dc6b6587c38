// Steps the main loop until a condition holds, waiting for other threads' work between frames: with frames
// of the target frame rate (game time goes on: timers fire as they would), or with frames of no length
// (game time stands still while a reply is awaited: what the test asserts cannot depend on how many frames
// the reply took).
#pragma once

#include "engine/scene/Engine.h"
#include "engine/scene/MainThreadDispatcher.h"

#include <algorithm>
#include <chrono>
#include <functional>

namespace testsupport {

// Between frames it waits (bounded) for work posted to the main thread instead of spinning, so
// frames are stepped only as completions arrive. False when `bound` passed first.
inline bool StepFramesUntil(engine::Engine& engine, double frameSeconds, const std::function<bool()>& done,
                            std::chrono::milliseconds bound) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + bound;
    for (int frame = 0; frame < 1000000; ++frame) {
        if (done()) return true;
        const auto now = Clock::now();
        if (now >= deadline) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        engine::MainThreadDispatcher::Instance().WaitForWork(std::min(left, std::chrono::milliseconds(50)));
        engine.Step(frameSeconds);
    }
    return done();
}

inline bool StepUntil(engine::Engine& engine, const std::function<bool()>& done,
                      std::chrono::milliseconds bound = std::chrono::milliseconds(5000)) {
    return StepFramesUntil(engine, engine.FrameDuration(), done, bound);
}

// Runs frames of no length until `done` holds: the replies are delivered, game and real time stand still.
inline bool AwaitUntil(engine::Engine& engine, const std::function<bool()>& done,
                       std::chrono::milliseconds bound = std::chrono::milliseconds(5000)) {
    return StepFramesUntil(engine, 0, done, bound);
}

} // namespace testsupport
