// The session timer: one foreground stretch, reported at every pause and at quit; never saved.
#pragma once

#include "gameservices/duration/DurationSingleton.h"
#include "gameservices/duration/ManualPauseDuration.h"

#include <string>

namespace Vorn {

class VornSessionTime : public ManualPauseDuration, public DurationSingleton<VornSessionTime> {
public:
    static constexpr const char* KEY_DATA = "VornSessionTime";
    static constexpr const char* SESSION_KEY = "session_time";
    // Absent until the first session report, then 0.
    static constexpr const char* FIRST_SESSION_KEY = "is_first_session_time";

    VornSessionTime();

    // Not saved: loading only starts a new session.
    void OnLoadGame() override;

    using ManualPauseDuration::GetDuration;
    using ManualPauseDuration::Start;
    static void Start();
    // Forgets the session, then starts it again.
    static void Restart();
    // The session's seconds plus the counted pause seconds; both are reset (a consuming read).
    static std::int32_t GetDuration();
    // True the first time it is ever asked on this device; it stores the answer, so later calls say false.
    static bool IsFirstSessionTime();
};

} // namespace Vorn
