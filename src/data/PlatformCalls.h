// The saved-data code's calls into the platform bridges, the analytics helpers and the game-services bug log.
// Each bridge operation is reached through a template so this compiles while a bridge is still being
// completed; once the operation exists it is called.
#pragma once

#include "core/GameUtils.h"
#include "platform/FirebaseServiceController.h"
#include "platform/VornController.h"

#if __has_include("gameservices/analytics/VornBug.h")
#include "gameservices/analytics/VornBug.h"
#endif

#include <string>

namespace game::platformcalls {

template <class Bridge = VornController> void TrackLevel() {
    if constexpr (requires { Bridge::TrackLevel(); }) Bridge::TrackLevel();
}

template <class Bridge = FirebaseServiceController> void SaveErrorData(const std::string& error) {
    if constexpr (requires { Bridge::SaveErrorData(error); }) Bridge::SaveErrorData(error);
}

// The cloud copy of the current island (or of every island).
template <class Bridge = FirebaseServiceController> void PostData(bool pushAllMap) {
    if constexpr (requires { Bridge::PostData(pushAllMap); }) {
        Bridge::PostData(pushAllMap);
    } else if constexpr (requires(Bridge& b) { b.PostData(pushAllMap); }) {
        if (Bridge* bridge = Bridge::Instance()) bridge->PostData(pushAllMap);
    }
}

template <class Utils = GameUtils>
void LogCurrencyEarn(const std::string& currencyId, const std::string& source, int amount, const std::string& sub) {
    if constexpr (requires { Utils::LogCurrencyEarn(currencyId, source, amount, sub); }) {
        Utils::LogCurrencyEarn(currencyId, source, amount, sub);
    }
}

// The game-services error report: an empty hook that sends nothing.
inline void ReportBug(const std::string& name, const std::string& content) {
#if __has_include("gameservices/analytics/VornBug.h")
    Vorn::VornBug::Log(name, content, {}, nullptr, nullptr);
#else
    (void)name, (void)content;
#endif
}

} // namespace game::platformcalls
