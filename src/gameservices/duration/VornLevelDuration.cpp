// The level timer: one level at a time, kept across runs.
#include "gameservices/duration/VornLevelDuration.h"

#include "gameservices/duration/ClientTimeCount.h"

namespace Vorn {

// The level string itself is the timer key, and the static calls forward to one shared instance
// with saving on.
VornLevelDuration::VornLevelDuration()
    : VornDuration(KEY_DATA, Core::VornDurationMode::SingleKey, true, &ClientTimeCount) {}

void VornLevelDuration::StartLevel(const std::string& level) {
    GetInstance().Start(level);
}
std::int32_t VornLevelDuration::EndLevel(const std::string& level) {
    return GetInstance().End(level);
}
std::int32_t VornLevelDuration::GetLevelDuration(const std::string& level) {
    return GetInstance().GetDuration(level);
}
// Drops the seconds from memory without returning them; the stored preference still holds the
// level until the next SaveData.
void VornLevelDuration::RemoveLevel(const std::string& level) {
    GetInstance().RemoveKey(level);
}

} // namespace Vorn
