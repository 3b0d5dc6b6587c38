// Short-lived background threads that never hold up the end of the process.
// Process-wide: created on first use, shut down when the program ends (waiting at most EXIT_BOUND).
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>

namespace engine {

// Each piece of work gets its own thread (the background work of this game is a few posts and
// file writes at a time). Work receives a stop token: shutdown asks it to stop, waits a bounded
// time for it, and detaches what is still running, so a blocked post never keeps the program
// from closing and no thread is ever left joinable.
class BackgroundThreads {
public:
    using Work = std::function<void(std::stop_token)>;

    // How long the process-wide instance waits for its threads when the program ends.
    static constexpr std::chrono::milliseconds EXIT_BOUND{1000};

    BackgroundThreads();
    // Shuts down with EXIT_BOUND.
    ~BackgroundThreads();
    BackgroundThreads(const BackgroundThreads&) = delete;
    BackgroundThreads& operator=(const BackgroundThreads&) = delete;

    // The process-wide instance.
    static BackgroundThreads& Instance();

    // Starts `work` on a new thread. False (and the work does not run) once shutdown has begun or
    // when the system refuses a thread; the refusal is logged. An exception that escapes the work
    // is logged and ends only that thread.
    bool Start(std::string name, Work work);

    std::size_t Running() const;
    // Waits at most `bound` until no work runs; true when none does.
    bool WaitUntilIdle(std::chrono::milliseconds bound) const;

    // Refuses new work, asks every running piece to stop, waits at most `bound` for them, then
    // detaches the rest. Returns how many were left running. Safe to call more than once.
    std::size_t Shutdown(std::chrono::milliseconds bound);
    bool IsShutDown() const;

private:
    struct Shared;
    std::size_t Stop(std::chrono::milliseconds bound);

    std::shared_ptr<Shared> shared_;
};

} // namespace engine
