// The saved-data code's calls into the platform bridges, the analytics helpers and the game-services bug log.
#pragma once

#include "core/text/GameUtils.h"
#include "platform/FirebaseServiceController.h"
#include "platform/VornController.h"

#include "gameservices/analytics/VornBug.h"

#include <string>

namespace game::platformcalls {

// The level report; nothing before the bridge exists.
inline void TrackLevel() {
    if (VornController* bridge = VornController::Instance()) bridge->TrackLevel();
}

inline void SaveErrorData(const std::string& error) {
    FirebaseServiceController::SaveErrorData(error);
}

// The cloud copy of the current island (or of every island); nothing before the bridge exists.
inline void PostData(bool pushAllMap) {
    if (FirebaseServiceController* bridge = FirebaseServiceController::Instance())
        bridge->PostData(pushAllMap);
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
