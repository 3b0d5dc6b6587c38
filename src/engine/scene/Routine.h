// Routines: C++20 coroutines hosted by a component and resumed by the main loop.
//
// A routine is a member function (or free function) returning `Routine` that uses co_await on the waits
// below. Pass what it needs as parameters: a lambda's captures are not kept alive by the routine.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Component;
class Routine;
struct RoutineState;

// What a suspended routine is waiting for.
struct RoutineWait {
    enum class Kind { None, NextFrame, Frames, EndOfFrame, GameSeconds, RealSeconds, Until, While, Other };
    Kind kind = Kind::None;
    int64_t frameSet = 0; // frame in which the wait began
    int64_t frames = 0;   // Frames: how many
    double until = 0;     // GameSeconds / RealSeconds: clock value at which it ends
    std::function<bool()> predicate;
    std::shared_ptr<RoutineState> other;
};

// A running (or finished) routine. Empty when nothing was started.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state)
        : state_(std::move(state)) {}

    bool IsRunning() const;
    bool IsValid() const { return state_ != nullptr; }
    explicit operator bool() const { return IsValid(); }
    // Ends the routine without running its next step. Safe to call from inside the routine.
    void Stop() const;
    const std::shared_ptr<RoutineState>& State() const { return state_; }

private:
    std::shared_ptr<RoutineState> state_;
};

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle)
        : handle_(handle) {}
    Routine(Routine&& other) noexcept
        : handle_(other.handle_) {
        other.handle_ = nullptr;
    }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool IsEmpty() const { return !handle_; }
    // Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

    // `co_await SubRoutine()` starts it on the same host and waits until it ends.
    struct Awaiter {
        Routine* routine;
        std::shared_ptr<RoutineState> started;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Handle outer);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && { return Awaiter{this, nullptr}; }

private:
    Handle handle_ = nullptr;
};

// Shared between the scheduler, the handles and the coroutine frame.
struct RoutineState {
    Routine::Handle handle = nullptr;
    Component* hostRaw = nullptr;
    std::weak_ptr<const void> hostLifetime;
    RoutineWait wait;
    // Routines that began waiting for this one (some may have stopped or moved on since): its end wakes
    // them without a search through every routine.
    std::vector<std::weak_ptr<RoutineState>> waiters;
    uint64_t sequence = 0;
    bool running = false; // inside a step right now
    bool done = false;
    bool stopRequested = false;

    ~RoutineState();
    // Destroys the coroutine frame (ends the routine) when it is not executing.
    void DestroyFrame();
};

namespace detail {
// Sets the wait of the routine whose frame is `handle`.
void SetWait(std::coroutine_handle<Routine::promise_type> handle, RoutineWait wait);
int64_t CurrentFrame();
double CurrentGameTime();
double CurrentRealTime();
} // namespace detail

// co_await NextFrame{}: resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// co_await WaitFrames{n}: resumes n frames later (n <= 0: the next frame).
struct WaitFrames {
    int64_t count;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// co_await WaitEndOfFrame{}: resumes at the end of this frame, after LateUpdate.
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// co_await WaitSeconds{s}: s seconds of game time (slowed and stopped with the time scale); at least
// one frame, and never ends while the time scale is 0.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// co_await WaitSecondsRealtime{s}: s seconds of real (unscaled) time; 0 or less ends in the next frame.
struct WaitSecondsRealtime {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// co_await WaitUntil{pred}: checked once per frame from the next frame on; resumes once it holds.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// co_await WaitWhile{pred}: checked once per frame from the next frame on; resumes once it fails.
struct WaitWhile {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// co_await handle: resumes once the other routine has ended (at once if it already has).
struct RoutineHandleAwaiter {
    std::shared_ptr<RoutineState> other;
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
inline RoutineHandleAwaiter operator co_await(const RoutineHandle& handle) {
    return {handle.State()};
}

} // namespace engine
