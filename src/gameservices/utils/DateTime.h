// The client's date-time: a UTC instant with the resolution of .NET ticks, and its tick count.
#pragma once

#include "engine/base/TimeUtil.h"
#include "engine/scene/WallClock.h"

#include <chrono>
#include <cmath>
#include <cstdint>

namespace Vorn {

// 100-nanosecond steps, the unit of every instant the back end exchanges.
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
using DateTime = std::chrono::time_point<std::chrono::system_clock, Ticks>;

// Ticks since 0001-01-01T00:00:00 UTC, as the back end counts them.
inline std::int64_t ToDotNetTicks(DateTime time) {
    return time.time_since_epoch().count() + engine::TimeUtil::kUnixEpochTicks;
}

inline DateTime FromDotNetTicks(std::int64_t ticks) {
    return DateTime(Ticks(ticks - engine::TimeUtil::kUnixEpochTicks));
}

// The device's UTC now, from the engine's replaceable wall clock.
inline DateTime UtcNow() {
    return DateTime(Ticks(static_cast<std::int64_t>(std::floor(engine::WallClock::NowUtc() * 1e7))));
}

} // namespace Vorn
