// Free stopwatches: any number of keys, kept across runs (time while the game is not running is not counted).
#include "gameservices/duration/DurationWatcher.h"

#include "gameservices/duration/ClientTimeCount.h"

namespace Vorn {

DurationWatcher::DurationWatcher()
    : VornDuration(KEY_DATA, Core::VornDurationMode::MultipleKey, true, &ClientTimeCount) {}

void DurationWatcher::StartWatch(const std::string& key) {
    GetInstance().Start(key);
}
std::int32_t DurationWatcher::StopWatch(const std::string& key) {
    return GetInstance().End(key);
}

} // namespace Vorn
