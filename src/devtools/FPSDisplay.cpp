// The frame-rate read-out.
#include "devtools/FPSDisplay.h"

#include "engine/base/DotNetFormat.h"
#include "engine/scene/Time.h"

namespace game {

engine::Color FPSDisplay::ColorFor(float fps) {
    if (fps < SLOW_FPS) return SLOW_COLOR;
    if (fps < SMOOTH_FPS) return FAIR_COLOR;
    return SMOOTH_COLOR;
}

std::string FPSDisplay::TextFor(float fps) {
    return engine::DotNetFormat::Format("{0:F2} FPS", fps);
}

void FPSDisplay::Start() {
    timeleft = updateInterval;
}

void FPSDisplay::Update() {
    const auto dt = static_cast<float>(engine::Time::deltaTime());
    // A paused game has frames without time: they measure nothing (and would divide by zero).
    if (dt <= 0) return;
    timeleft -= dt;
    accum += static_cast<float>(engine::Time::timeScale()) / dt;
    ++frames;
    if (timeleft > 0) return;
    const float fps = accum / static_cast<float>(frames);
    if (auto* text = txtFPS.Get()) {
        text->text = TextFor(fps);
        text->color = ColorFor(fps);
    }
    accum = 0;
    frames = 0;
    timeleft = updateInterval;
}

} // namespace game
