// A handle to a running tween or sequence: configure it fluently, stop it, ask whether it still runs.
#pragma once

#include "engine/tween/TweenState.h"

#include <functional>
#include <memory>

namespace engine {

void KillTweenState(const std::shared_ptr<TweenState>& state, TweenEnd end);

// The handle holds the tween weakly: once the tween has ended every call is a no-op and the queries
// answer "not active". Setters take effect from the next frame (a tween first advances in the frame
// after the one that made it), so set them right after making the tween.
template <class Self> class TweenControl {
public:
    Self& SetEase(Ease ease) {
        return Edit([&](TweenState& s) { s.ease = ease; });
    }
    Self& SetDelay(double seconds) {
        return Edit([&](TweenState& s) { s.delay = seconds > 0 ? seconds : 0; });
    }
    // `count` -1 loops without end; 0 is read as 1.
    Self& SetLoops(int count, LoopType type = LoopType::Restart) {
        return Edit([&](TweenState& s) {
            s.loops = count < 0 ? -1 : (count == 0 ? 1 : count);
            s.loopType = type;
        });
    }
    Self& SetClock(TweenClock clock) {
        return Edit([&](TweenState& s) { s.clock = clock; });
    }
    // The end value is an offset from the start value.
    Self& SetRelative() {
        return Edit([](TweenState& s) { s.relative = true; });
    }
    // The duration given when the tween was made is a speed, in units per second.
    Self& SetSpeedBased() {
        return Edit([](TweenState& s) { s.speedBased = true; });
    }
    // Groups the tween under a target (for stopping by target) and ends it silently when the target goes.
    Self& SetTarget(TweenTarget target) {
        return Edit([&](TweenState& s) { s.target = std::move(target); });
    }

    // Callbacks run on the main loop while the tween advances; each may stop any tween, this one included.
    Self& OnStart(std::function<void()> fn) {
        return Edit([&](TweenState& s) { s.onStart = std::move(fn); });
    }
    Self& OnUpdate(std::function<void()> fn) {
        return Edit([&](TweenState& s) { s.onUpdate = std::move(fn); });
    }
    Self& OnStepComplete(std::function<void()> fn) {
        return Edit([&](TweenState& s) { s.onStepComplete = std::move(fn); });
    }
    Self& OnComplete(std::function<void()> fn) {
        return Edit([&](TweenState& s) { s.onComplete = std::move(fn); });
    }
    // Runs when the tween ends by completion or by a stop; not when its target was destroyed.
    Self& OnKill(std::function<void()> fn) {
        return Edit([&](TweenState& s) { s.onKill = std::move(fn); });
    }
    // Path tweens: the index of each given way-point as the path reaches it.
    Self& OnWaypoint(std::function<void(int)> fn) {
        return Edit([&](TweenState& s) { s.onWaypoint = std::move(fn); });
    }

    void Kill(TweenEnd end = TweenEnd::Stop) const {
        if (auto s = state_.lock()) KillTweenState(s, end);
    }
    void Complete() const { Kill(TweenEnd::Complete); }
    void Pause() const {
        if (auto s = state_.lock()) s->paused = true;
    }
    void Play() const {
        if (auto s = state_.lock()) s->paused = false;
    }

    bool IsValid() const { return !state_.expired(); }
    // Not yet ended (it may still be waiting out its delay, or paused).
    bool IsActive() const {
        auto s = state_.lock();
        return s && !s->killed;
    }
    bool IsPlaying() const {
        auto s = state_.lock();
        return s && !s->killed && !s->paused;
    }
    bool IsComplete() const {
        auto s = state_.lock();
        return s && s->completed;
    }
    // Seconds played on the own timeline (delay included).
    double Elapsed() const {
        auto s = state_.lock();
        return s ? s->position : 0;
    }
    std::shared_ptr<TweenState> State() const { return state_.lock(); }

protected:
    TweenControl() = default;
    explicit TweenControl(const std::shared_ptr<TweenState>& state)
        : state_(state) {}

    template <class Fn> Self& Edit(Fn&& fn) {
        if (auto s = state_.lock(); s && !s->killed) fn(*s);
        return static_cast<Self&>(*this);
    }

    std::weak_ptr<TweenState> state_;
};

class Tween : public TweenControl<Tween> {
public:
    Tween() = default;
    explicit Tween(const std::shared_ptr<TweenState>& state)
        : TweenControl(state) {}
};

} // namespace engine
