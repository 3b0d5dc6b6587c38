// One free stopwatch at a time, not saved.
#include "gameservices/duration/SingleDurationWatcher.h"

#include "gameservices/duration/ClientTimeCount.h"

namespace Vorn {

// The static calls forward to one shared timer, built on first use in single-key mode with saving
// off.
SingleDurationWatcher::SingleDurationWatcher()
    : VornDuration(KEY_DATA, Core::VornDurationMode::SingleKey, false, &ClientTimeCount) {}

bool SingleDurationWatcher::ExistKey(const std::string& key) {
    return GetInstance().Exist(key);
}
void SingleDurationWatcher::StartWatch(const std::string& key) {
    GetInstance().Start(key);
}
std::int32_t SingleDurationWatcher::StopWatch(const std::string& key) {
    return GetInstance().End(key);
}
std::int32_t SingleDurationWatcher::GetCurrentDuration(const std::string& key) {
    return GetInstance().GetDuration(key);
}
// Ending a key does not clear the remembered last key, so a second call looks up a key that is no
// longer timed and gets 0.
std::int32_t SingleDurationWatcher::GetLast() {
    return GetInstance().GetLastDuration();
}

} // namespace Vorn
