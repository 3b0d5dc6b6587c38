// One free stopwatch at a time, not saved.
#pragma once

#include "gameservices/duration/DurationSingleton.h"
#include "gameservices/duration/VornDuration.h"

#include <string>

namespace Vorn {

class SingleDurationWatcher : public Core::VornDuration<std::string>,
                              public DurationSingleton<SingleDurationWatcher> {
public:
    static constexpr const char* KEY_DATA = "SingleDurationWatcher";

    SingleDurationWatcher();

    static bool ExistKey(const std::string& key);
    // Forgets every other key and remembers this one as the last.
    static void StartWatch(const std::string& key);
    static std::int32_t StopWatch(const std::string& key);
    // The seconds so far; the key keeps running.
    static std::int32_t GetCurrentDuration(const std::string& key);
    // Stops the last started key and returns its seconds; 0 when none or already stopped.
    static std::int32_t GetLast();
};

} // namespace Vorn
