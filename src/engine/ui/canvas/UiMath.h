// Small numeric helpers shared by the interface toolkit: per-axis access and damped motion.
#pragma once

#include "engine/math/Vector2.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

inline float Get(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
inline void Set(Vector2& v, int axis, float value) {
    (axis == 0 ? v.x : v.y) = value;
}
inline Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline bool IsFinite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Critically damped approach of `target` that keeps its velocity between calls; it never overshoots.
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = deltaTime > 0 ? (output - target) / deltaTime : 0.0f;
    }
    return output;
}

} // namespace engine::ui
