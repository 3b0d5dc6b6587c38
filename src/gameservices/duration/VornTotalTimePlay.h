// The total play time: one key that grows across sessions and runs, with the counted pauses added.
#pragma once

#include "gameservices/duration/DurationSingleton.h"
#include "gameservices/duration/ManualPauseDuration.h"

#include <string>

namespace Vorn {

class VornTotalTimePlay : public ManualPauseDuration, public DurationSingleton<VornTotalTimePlay> {
public:
    static constexpr const char* KEY_DATA = "VornTotalTimePlay";
    static constexpr const char* TIME_PLAY_KEY = "time_play_no_pause";

    VornTotalTimePlay();

    // Loads the stored total and starts it when it was never started.
    void OnLoadGame() override;
    // For the total: its seconds plus the counted pauses, which are folded in for good (so a second
    // read does not add them again). Other keys follow the base rule.
    std::int32_t GetDuration(const std::string& key) override;

    // Total play seconds.
    static std::int32_t GetTotalTimePlay();
};

} // namespace Vorn
