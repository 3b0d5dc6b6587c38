// A single-key, unsaved timer that nothing starts, pauses or saves; kept for hosts that want one.
#pragma once

#include "gameservices/duration/DurationSingleton.h"
#include "gameservices/duration/VornDuration.h"

#include <string>

namespace Vorn {

class SceneDurationWatcher : public Core::VornDuration<std::string>,
                             public DurationSingleton<SceneDurationWatcher> {
public:
    static constexpr const char* KEY_DATA = "SceneDurationWatcher";

    SceneDurationWatcher();
};

} // namespace Vorn
