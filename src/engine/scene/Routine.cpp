// Routine frames, their waits and handles.
#include "engine/scene/Routine.h"

#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"

namespace engine {

// Carries out the ownership of coroutine frames and the waits that suspend a routine. Each wait's
// await_suspend describes itself in a RoutineWait and hands it to detail::SetWait, which stores it
// in the RoutineState reached through the promise; that pointer must be set before a routine first
// waits. A Routine destroys the frame it still holds, and once Release has given the frame up,
// DestroyFrame ends the one held by a RoutineState.
Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

RoutineState::~RoutineState() {
    stopRequested = true;
    DestroyFrame();
}

void RoutineState::DestroyFrame() {
    // A coroutine may only be destroyed while suspended, so a call made during a step leaves the
    // frame alone.
    if (running || !handle) return;
    auto h = handle;
    // The state reads as ended before the frame goes: destructors of the routine's locals run
    // inside destroy(), and a Stop or IsRunning from there must find it done, not destroy the
    // frame twice.
    handle = nullptr;
    done = true;
    wait = {};
    h.destroy();
}

bool RoutineHandle::IsRunning() const {
    return state_ && !state_->done;
}

void RoutineHandle::Stop() const {
    if (!state_ || state_->done) return;
    state_->stopRequested = true;
    // From inside its own step the frame is destroyed once the step returns.
    if (!state_->running) state_->DestroyFrame();
}

namespace detail {
void SetWait(std::coroutine_handle<Routine::promise_type> handle, RoutineWait wait) {
    RoutineState* state = handle.promise().state;
    wait.frameSet = CurrentFrame();
    state->wait = std::move(wait);
}
int64_t CurrentFrame() {
    return Engine::Current().frameCount();
}
double CurrentGameTime() {
    return Engine::Current().time();
}
double CurrentRealTime() {
    return Engine::Current().unscaledTime();
}
} // namespace detail

using Kind = RoutineWait::Kind;

namespace {
RoutineWait Wait(Kind kind) {
    RoutineWait w;
    w.kind = kind;
    return w;
}
} // namespace

void NextFrame::await_suspend(Routine::Handle h) const {
    detail::SetWait(h, Wait(Kind::NextFrame));
}

void WaitFrames::await_suspend(Routine::Handle h) const {
    RoutineWait w = Wait(Kind::Frames);
    // A count of 0 or -3 becomes 1, while 5 stays 5.
    w.frames = count < 1 ? 1 : count;
    detail::SetWait(h, std::move(w));
}

void WaitEndOfFrame::await_suspend(Routine::Handle h) const {
    detail::SetWait(h, Wait(Kind::EndOfFrame));
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    RoutineWait w = Wait(Kind::GameSeconds);
    // The end is a point on the game clock: 2.5 seconds begun at time 10 end at 12.5.
    w.until = detail::CurrentGameTime() + seconds;
    detail::SetWait(h, std::move(w));
}

void WaitSecondsRealtime::await_suspend(Routine::Handle h) const {
    if (seconds <= 0) {
        detail::SetWait(h, Wait(Kind::NextFrame));
        return;
    }
    RoutineWait w = Wait(Kind::RealSeconds);
    w.until = detail::CurrentRealTime() + seconds;
    detail::SetWait(h, std::move(w));
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    RoutineWait w = Wait(Kind::Until);
    w.predicate = predicate;
    detail::SetWait(h, std::move(w));
}

void WaitWhile::await_suspend(Routine::Handle h) const {
    RoutineWait w = Wait(Kind::While);
    w.predicate = predicate;
    detail::SetWait(h, std::move(w));
}

bool RoutineHandleAwaiter::await_ready() const noexcept {
    return !other || other->done;
}

void RoutineHandleAwaiter::await_suspend(Routine::Handle h) const {
    RoutineWait w = Wait(Kind::Other);
    w.other = other;
    detail::SetWait(h, std::move(w));
}

bool Routine::Awaiter::await_suspend(Handle outer) {
    RoutineState* outerState = outer.promise().state;
    Component* host = outerState ? outerState->hostRaw : nullptr;
    // Returning false resumes the outer routine at once, so without a living host the sub-routine
    // is skipped rather than started.
    if (host == nullptr || outerState->hostLifetime.expired()) return false;
    RoutineHandle inner = host->StartCoroutine(std::move(*routine));
    if (!inner.IsRunning()) return false; // finished in its first step: go on at once
    started = inner.State();
    RoutineWait w = Wait(Kind::Other);
    w.other = started;
    detail::SetWait(outer, std::move(w));
    return true;
}

} // namespace engine
