// The replaceable wall clock.
#include "engine/scene/WallClock.h"

#include "engine/scene/Engine.h"

#include <chrono>
#include <mutex>

namespace engine {

namespace {
std::mutex clockMutex;
// Both callers hold clockMutex while they use the returned reference.
std::function<double()>& Source() {
    static std::function<double()> source;
    return source;
}
} // namespace

double WallClock::SystemNowUtc() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

double WallClock::NowUtc() {
    std::function<double()> source;
    {
        std::lock_guard lock(clockMutex);
        // Copied under the lock but called after its release, so a source may itself call NowUtc
        // or SetSource without deadlocking on the non-recursive mutex.
        source = Source();
    }
    return source ? source() : SystemNowUtc();
}

void WallClock::SetSource(std::function<double()> source) {
    std::lock_guard lock(clockMutex);
    Source() = std::move(source);
}

void WallClock::UseSystem() {
    // An empty function makes NowUtc fall back to SystemNowUtc.
    SetSource(nullptr);
}

void WallClock::UseFixed(double utcSeconds) {
    SetSource([utcSeconds] { return utcSeconds; });
}

void WallClock::UseSimulated(double utcSeconds) {
    SetSource([utcSeconds] {
        // Looked up on each call: 1000 with unscaledTime 2.5 gives 1002.5, or plain 1000 while no
        // engine is current.
        return utcSeconds + (Engine::HasCurrent() ? Engine::Current().unscaledTime() : 0.0);
    });
}

} // namespace engine
