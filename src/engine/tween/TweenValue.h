// How tweens interpolate each kind of value; specialise TweenValue for a new value type.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Interpolate(a, b, p) is exactly a at p = 0 and exactly b at p = 1 (std::lerp), and extrapolates for the
// overshoot of back curves. Add serves relative tweens; Distance serves tweens timed by speed.
template <class T> struct TweenValue;

template <> struct TweenValue<double> {
    static double Interpolate(double a, double b, double p) { return std::lerp(a, b, p); }
    static double Add(double a, double b) { return a + b; }
    static double Distance(double a, double b) { return std::fabs(b - a); }
};

template <> struct TweenValue<float> {
    static float Interpolate(float a, float b, double p) {
        return static_cast<float>(std::lerp(static_cast<double>(a), static_cast<double>(b), p));
    }
    static float Add(float a, float b) { return a + b; }
    static double Distance(float a, float b) { return std::fabs(static_cast<double>(b) - a); }
};

// Whole numbers round to the nearest step, so a count-up shows every number it passes.
template <> struct TweenValue<int> {
    static int Interpolate(int a, int b, double p) {
        return static_cast<int>(std::lround(std::lerp(static_cast<double>(a), static_cast<double>(b), p)));
    }
    static int Add(int a, int b) { return a + b; }
    static double Distance(int a, int b) { return std::fabs(static_cast<double>(b) - a); }
};

template <> struct TweenValue<Vector2> {
    static Vector2 Interpolate(Vector2 a, Vector2 b, double p) {
        return {TweenValue<float>::Interpolate(a.x, b.x, p), TweenValue<float>::Interpolate(a.y, b.y, p)};
    }
    static Vector2 Add(Vector2 a, Vector2 b) { return a + b; }
    static double Distance(Vector2 a, Vector2 b) { return Vector2::Distance(a, b); }
};

template <> struct TweenValue<Vector3> {
    static Vector3 Interpolate(Vector3 a, Vector3 b, double p) {
        return {TweenValue<float>::Interpolate(a.x, b.x, p), TweenValue<float>::Interpolate(a.y, b.y, p),
                TweenValue<float>::Interpolate(a.z, b.z, p)};
    }
    static Vector3 Add(Vector3 a, Vector3 b) { return a + b; }
    static double Distance(Vector3 a, Vector3 b) { return Vector3::Distance(a, b); }
};

// Channel by channel; Distance is the largest channel change.
template <> struct TweenValue<Color> {
    static Color Interpolate(Color a, Color b, double p) {
        using F = TweenValue<float>;
        return {F::Interpolate(a.r, b.r, p), F::Interpolate(a.g, b.g, p), F::Interpolate(a.b, b.b, p),
                F::Interpolate(a.a, b.a, p)};
    }
    static Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
    static double Distance(Color a, Color b) {
        return std::max(
            {std::fabs(b.r - a.r), std::fabs(b.g - a.g), std::fabs(b.b - a.b), std::fabs(b.a - a.a)});
    }
};

} // namespace engine
