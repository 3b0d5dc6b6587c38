// A single-key, unsaved timer that nothing starts, pauses or saves; kept for hosts that want one.
#include "gameservices/duration/SceneDurationWatcher.h"

#include "gameservices/duration/ClientTimeCount.h"

namespace Vorn {

SceneDurationWatcher::SceneDurationWatcher()
    : VornDuration(KEY_DATA, Core::VornDurationMode::SingleKey, false, &ClientTimeCount) {}

} // namespace Vorn
