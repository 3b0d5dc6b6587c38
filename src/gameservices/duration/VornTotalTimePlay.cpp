// The total play time: one key that grows across sessions and runs, with the counted pauses added.
#include "gameservices/duration/VornTotalTimePlay.h"

#include "gameservices/duration/ClientTimeCount.h"

#include <algorithm>
#include <climits>

namespace Vorn {

// Keeps a running total under TIME_PLAY_KEY, started on load if the key does not exist yet.
// Reading that total also changes it, because pending pause seconds are merged into the stored
// value.
VornTotalTimePlay::VornTotalTimePlay()
    : ManualPauseDuration(KEY_DATA, Core::VornDurationMode::SingleKey, true, &ClientTimeCount) {}

void VornTotalTimePlay::OnLoadGame() {
    ManualPauseDuration::OnLoadGame();
    if (!Exist(TIME_PLAY_KEY)) Start(std::string(TIME_PLAY_KEY));
}

std::int32_t VornTotalTimePlay::GetDuration(const std::string& key) {
    if (key != TIME_PLAY_KEY) return ManualPauseDuration::GetDuration(key);
    // Summed in 64 bits so that a large total is capped at INT_MAX instead of overflowing.
    const std::int64_t sum =
        static_cast<std::int64_t>(ManualPauseDuration::GetDuration(key)) + totalPauseTime;
    const std::int32_t seconds = static_cast<std::int32_t>(std::min<std::int64_t>(sum, INT_MAX));
    // These three writes belong together: with 100 seconds counted and 20 paused, 120 is stored,
    // the pauses drop to 0 and counting resumes from now.
    totalPauseTime = 0;
    duration[key] = static_cast<float>(seconds);
    dictStartTime[key] = static_cast<float>(CounterNow());
    return seconds;
}

std::int32_t VornTotalTimePlay::GetTotalTimePlay() {
    return GetInstance().GetDuration(std::string(TIME_PLAY_KEY));
}

} // namespace Vorn
