// A duration timer that also counts the background time of pauses the host marked (a full-screen ad).
#pragma once

#include "gameservices/duration/VornDuration.h"
#include "gameservices/utils/DateTime.h"

#include <cstdint>
#include <string>

namespace Vorn {

// An ordinary trip to the background counts nothing (the counter stands still); a pause the host
// announced with OnManualPause before it began counts its wall-clock length into totalPauseTime.
class ManualPauseDuration : public Core::VornDuration<std::string> {
public:
    using Core::VornDuration<std::string>::VornDuration;

    void HandlePause(bool pause) override;
    // The host is about to show a full-screen ad: the coming pause is to be counted.
    void OnManualPause();
    // The ad has closed.
    void OnManualResume();
    // Starts measuring a pause now.
    void StartPause() { timeStartPause = GetCurrentTime(); }
    // Wall-clock now. UTC rather than the device's local time, so a change of summer time during an ad
    // neither adds nor removes an hour.
    virtual DateTime GetCurrentTime() const { return UtcNow(); }

    std::int32_t TotalPauseTime() const { return totalPauseTime; }
    bool IsApplicationPaused() const { return isApplicationPaused; }

protected:
    // Adds the whole seconds since timeStartPause, once.
    void CountPause();

    bool isApplicationPaused = false;
    bool isMarkApplicationPause = false;
    static constexpr DateTime Zero{};
    DateTime timeStartPause = Zero;
    std::int32_t totalPauseTime = 0;
};

} // namespace Vorn
