// The wall clock (UTC seconds, sub-second): the only place below the window that reads real time.
#pragma once

#include <functional>

namespace engine {

class WallClock {
public:
    // Seconds since the Unix epoch, UTC.
    static double NowUtc();
    static void SetSource(std::function<double()> source);
    static void UseSystem();
    static void UseFixed(double utcSeconds);
    // Starts at `utcSeconds` and advances with the running engine's real (unscaled) time.
    static void UseSimulated(double utcSeconds);
    static double SystemNowUtc();
};

} // namespace engine
