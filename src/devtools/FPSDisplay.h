// A frame-rate read-out for developers: the average frames per second over each half second, coloured red
// below 10, yellow below 30 and green from 30.
#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Text.h"

#include <cstdint>
#include <string>

namespace game {

class FPSDisplay : public engine::Component {
public:
    static constexpr float SLOW_FPS = 10;
    static constexpr float SMOOTH_FPS = 30;
    static constexpr engine::Color SLOW_COLOR{1, 0, 0};
    static constexpr engine::Color FAIR_COLOR{1, 0.92156863f, 0.015686275f};
    static constexpr engine::Color SMOOTH_COLOR{0, 1, 0};

    static engine::Color ColorFor(float fps);
    // "{0:F2} FPS".
    static std::string TextFor(float fps);

    float updateInterval = 0.5f; // seconds of game time
    engine::WeakRef<engine::Text> txtFPS;

    void Start() override;
    void Update() override;

    float accum = 0;
    int32_t frames = 0;
    float timeleft = 0;
};

} // namespace game
