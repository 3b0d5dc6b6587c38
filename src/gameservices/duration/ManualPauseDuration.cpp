// A duration timer that also counts the background time of pauses the host marked (a full-screen ad).
#include "gameservices/duration/ManualPauseDuration.h"

#include <algorithm>
#include <climits>

namespace Vorn {

void ManualPauseDuration::HandlePause(bool pause) {
    isApplicationPaused = pause;
    VornDuration::HandlePause(pause);
    if (pause && isMarkApplicationPause) {
        timeStartPause = GetCurrentTime();
        isMarkApplicationPause = false;
    } else if (!pause && !isMarkApplicationPause) {
        CountPause();
    }
}

void ManualPauseDuration::OnManualPause() {
    isMarkApplicationPause = true;
    if (isApplicationPaused) {
        timeStartPause = GetCurrentTime();
        isMarkApplicationPause = false;
    }
}

void ManualPauseDuration::OnManualResume() {
    isMarkApplicationPause = false;
    if (!isApplicationPaused) CountPause();
}

void ManualPauseDuration::CountPause() {
    // No pause is being measured while the start is at (or before) 1970.
    constexpr DateTime endOf1970 =
        DateTime(std::chrono::duration_cast<Ticks>(std::chrono::seconds(365 * 86400)));
    if (timeStartPause < endOf1970) return;
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(GetCurrentTime() - timeStartPause).count();
    // A clock set back gives a negative stretch, which is not a pause.
    const std::int64_t sum = static_cast<std::int64_t>(totalPauseTime) + std::max<std::int64_t>(seconds, 0);
    totalPauseTime = static_cast<std::int32_t>(std::min<std::int64_t>(sum, INT_MAX));
    timeStartPause = Zero;
}

} // namespace Vorn
