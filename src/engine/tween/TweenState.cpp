// The timeline of one tween: delay, loops, callbacks, and the exact final value at the end.
#include "engine/tween/TweenState.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {
// Matches the main loop's timers: summed frame times (60 x 1/60) fall just short of the whole second,
// and a tween must end in the same frame as a wait of the same length.
constexpr double kEpsilon = 1e-6;
} // namespace

double TweenState::LoopDuration() const {
    return duration;
}

double TweenState::TotalDuration() const {
    if (loops < 0) return -1;
    return delay + loops * LoopDuration();
}

void TweenState::OnBegin() {
    if (!tweener) return;
    tweener->Begin(relative);
    if (speedBased) {
        // The configured value is a speed in units per second; the length is known only now.
        const double speed = duration;
        duration = speed > 0 ? tweener->Length() / speed : 0;
    }
}

void TweenState::Render(double local, int loopIndex, bool /*forward*/) {
    if (!tweener) return;
    const double length = LoopDuration();
    double u = length > 0 ? local / length : 1;
    if (loopType == LoopType::Yoyo && loopIndex % 2 == 1) u = 1 - u;
    tweener->Apply(EaseValue(ease, u));
}

void TweenState::OnLoopRestart() {
    if (tweener) tweener->Rewind();
}

bool TweenState::GoTo(double newPosition) {
    if (killed) return true;
    if (!TargetAlive()) return false;
    const double previous = position;
    const bool forward = newPosition >= previous;
    position = newPosition;
    if (!started) {
        if (newPosition < 0 || newPosition < delay - kEpsilon) return true;
        started = true;
        OnBegin();
        if (onStart) onStart();
        if (killed) return true;
        if (!TargetAlive()) return false;
    }

    const double length = LoopDuration();
    double t = newPosition - delay;
    if (t < 0 && t >= -kEpsilon) t = 0;
    if (t < 0) {
        // Before its start: a step that a sequence rewinds across shows its start values once; a step
        // not reached yet leaves the values to the steps before it.
        if (previous - delay >= 0) {
            loop = 0;
            Render(0, 0, false);
        }
        return true;
    }
    int index = 0;
    double local = 0;
    bool done = false;
    if (length <= 0) {
        // Nothing to play: one instant loop, whatever the loop count.
        index = 0;
        local = 0;
        done = true;
    } else if (loops >= 0 && t >= loops * length - kEpsilon) {
        index = loops > 0 ? loops - 1 : 0;
        local = length;
        done = true;
    } else {
        const double whole = std::floor((t + kEpsilon) / length);
        index = whole > std::numeric_limits<int>::max() / 2 ? std::numeric_limits<int>::max() / 2
                                                            : static_cast<int>(whole);
        if (loops > 0 && index > loops - 1) index = loops - 1;
        local = t - index * length;
        if (local < 0) local = 0;
        if (local > length) local = length;
    }

    if (index > loop) {
        // The loop being played ends first, so its end values and step callback are seen; loops that
        // a long frame skips entirely are not rendered, and the step callback runs once per frame.
        Render(length, loop, true);
        if (onStepComplete) onStepComplete();
        if (killed) return true;
        if (!TargetAlive()) return false;
        loop = index;
        if (loopType == LoopType::Restart) OnLoopRestart();
    } else if (index < loop) {
        loop = index;
    }
    Render(local, index, forward);
    if (onUpdate) onUpdate();
    if (killed) return true;
    if (!TargetAlive()) return false;
    if (done && !completed) {
        completed = true;
        if (onStepComplete) onStepComplete();
        if (killed) return true;
        if (onComplete) onComplete();
    }
    if (loops < 0 && loop >= 2) {
        // Without end: keep the position small (and the yoyo direction) so precision never degrades.
        const int shift = loop - loop % 2;
        loop -= shift;
        position -= shift * length;
    }
    return true;
}

void TweenState::Reset() {
    // Before the start, already showing the start values: the next GoTo plays from there.
    position = -1;
    loop = 0;
    completed = false;
    if (started && TargetAlive()) Render(0, 0, false);
}

void TweenState::Finish() {
    if (killed || completed) return;
    if (loops >= 0) {
        GoTo(std::numeric_limits<double>::max());
        return;
    }
    if (!started && !GoTo(delay)) return;
    if (killed || !TargetAlive()) return;
    Render(LoopDuration(), loop, true);
    completed = true;
    if (onStepComplete) onStepComplete();
    if (killed) return;
    if (onComplete) onComplete();
}

bool TweenState::Involves(const TweenTarget& key, std::string_view onlyProperty) const {
    if (!target.IsSet() || !(target == key)) return false;
    return onlyProperty.empty() || property == onlyProperty;
}

} // namespace engine
