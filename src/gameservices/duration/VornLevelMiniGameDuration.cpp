// The mini-game level timer: one game level at a time, keyed game name + "_" + level, kept across runs.
#include "gameservices/duration/VornLevelMiniGameDuration.h"

#include "gameservices/duration/ClientTimeCount.h"

namespace Vorn {

VornLevelMiniGameDuration::VornLevelMiniGameDuration()
    : VornDuration(KEY_DATA, Core::VornDurationMode::SingleKey, true, &ClientTimeCount) {}

void VornLevelMiniGameDuration::StartLevel(const std::string& gameName, const std::string& level) {
    GetInstance().Start(GetKey(gameName, level));
}

std::int32_t VornLevelMiniGameDuration::EndLevel(const std::string& gameName, const std::string& level) {
    return GetInstance().End(GetKey(gameName, level));
}

} // namespace Vorn
