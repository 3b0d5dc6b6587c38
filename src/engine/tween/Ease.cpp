// Easing curves: the usual polynomial, sine and back families.
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {
// The customary back overshoot (about 10 percent).
constexpr double kBack = 1.70158;
// Each half of the in-out curve has half the height, so its pull needs a larger factor, about
// 2.595.
constexpr double kBackInOut = kBack * 1.525;
constexpr double kPi = std::numbers::pi;
} // namespace

double EaseValue(Ease ease, double t) {
    // The ends are returned outright, so rounding in a curve cannot miss 0 or 1, and progress
    // outside the range is clamped.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2 - t);
    case Ease::InOutQuad:
        // Both halves give 0.5 at the middle; at 0.75 the second gives -1 + 2.5 * 0.75 = 0.875.
        return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        const double u = t - 1;
        return u * u * u + 1;
    }
    case Ease::InOutCubic: {
        if (t < 0.5) return 4 * t * t * t;
        const double u = 2 * t - 2;
        return 0.5 * u * u * u + 1;
    }
    case Ease::InSine:
        return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
        return std::sin(t * kPi / 2);
    case Ease::InOutSine:
        return -0.5 * (std::cos(kPi * t) - 1);
    case Ease::InBack:
        // Negative while t is below about 0.63: at 0.25 it gives about -0.064.
        return t * t * ((kBack + 1) * t - kBack);
    case Ease::OutBack: {
        const double u = t - 1;
        // The mirror of InBack: at 0.75 it gives about 1.064.
        return u * u * ((kBack + 1) * u + kBack) + 1;
    }
    case Ease::InOutBack: {
        const double u = 2 * t;
        if (u < 1) return 0.5 * (u * u * ((kBackInOut + 1) * u - kBackInOut));
        const double v = u - 2;
        return 0.5 * (v * v * ((kBackInOut + 1) * v + kBackInOut) + 2);
    }
    }
    // Reached only by a value outside the enumeration.
    return t;
}

} // namespace engine
