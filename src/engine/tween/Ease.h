// Easing curves of tweens: how the progress of a tween maps to the share of its change applied.
#pragma once

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad, // the default: a gentle slow-down
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,  // pulls back first, then goes
    OutBack, // overshoots, then settles
    InOutBack,
};

// The eased value of progress t in [0, 1]. It is exactly 0 at 0 and exactly 1 at 1 for every curve, so a
// tween ends on its exact final value; back curves leave [0, 1] in between.
double EaseValue(Ease ease, double t);

} // namespace engine
