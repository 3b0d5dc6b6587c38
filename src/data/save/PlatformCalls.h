// The saved-data code's calls into the platform bridges, the analytics helpers and the game-services bug
// log. The bridges are reached through the interfaces they fill in when they start (LevelTracker,
// CloudSave, AttributionMilestones); before a bridge exists its call does nothing.
#pragma once

#include "core/text/GameUtils.h"
#include "data/save/AttributionMilestones.h"
#include "data/save/CloudSave.h"
#include "data/save/LevelTracker.h"

#include "gameservices/analytics/VornBug.h"

#include <string>

namespace game::platformcalls {

// The level report; nothing before the bridge exists.
inline void TrackLevel() {
    if (LevelTracker* bridge = LevelTracker::Slot().Get()) bridge->TrackLevel();
}

// The attribution milestone of the level just started; nothing before the bridge exists.
inline void LogUserStartLevel() {
    if (AttributionMilestones* bridge = AttributionMilestones::Slot().Get()) bridge->UserStartLevel();
}

inline void SaveErrorData(const std::string& error) {
    if (CloudSave* cloud = CloudSave::Slot().Get()) cloud->ReportSaveError(error);
}

// The cloud copy of the current island (or of every island); nothing before the bridge exists.
inline void PostData(bool pushAllMap) {
    if (CloudSave* cloud = CloudSave::Slot().Get()) cloud->PostData(pushAllMap);
}

inline void LogCurrencyEarn(const std::string& currencyId, const std::string& source, int amount,
                            const std::string& sub) {
    GameUtils::LogCurrencyEarn(currencyId, source, amount, sub);
}

// The game-services error report: an empty hook that sends nothing.
inline void ReportBug(const std::string& name, const std::string& content) {
    Vorn::VornBug::Log(name, content, {}, nullptr, nullptr);
}

} // namespace game::platformcalls
