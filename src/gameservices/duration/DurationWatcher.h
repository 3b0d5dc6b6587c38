// Free stopwatches: any number of keys, kept across runs (time while the game is not running is not counted).
#pragma once

#include "gameservices/duration/DurationSingleton.h"
#include "gameservices/duration/VornDuration.h"

#include <string>

namespace Vorn {

class DurationWatcher : public Core::VornDuration<std::string>, public DurationSingleton<DurationWatcher> {
public:
    static constexpr const char* KEY_DATA = "DurationWatcher";

    DurationWatcher();

    // (Re)starts the key at 0.
    static void StartWatch(const std::string& key);
    // The key's seconds (0 for a key never started), then the key is forgotten.
    static std::int32_t StopWatch(const std::string& key);
};

} // namespace Vorn
