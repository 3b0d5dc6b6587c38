// The game's doorway into the game-services client and the server clock.
#pragma once

#include "core/SceneService.h"
#include "engine/HttpRequestHandle.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace game {

class VornController : public SceneService<VornController> {
public:
    static constexpr const char* SERVER_TIME_PATH = "/getUTCTime";
    // The server clock gives up after this long, so a hung request never holds the splash for ever.
    static constexpr int SERVER_TIME_TIMEOUT_SECONDS = 10;

    // The full address of the server clock. Empty: the embedded clock, which answers from the system's
    // UTC time on the next frame so the game plays offline.
    static std::string SERVER_TIME_URL();
    static void SetServerTimeUrl(std::string url);

    // Exactly one callback runs per call (none when the matching one is missing, or when this bridge
    // is destroyed before the reply).
    void GetServerTime(std::function<void(int32_t)> successCallback, std::function<void(const std::string&)> errorCallback);

    // The language code of a locale name such as "English (en)"; a name without "(" whole.
    static std::string LangFromLocaleName(const std::string& localeName);

private:
    void HandleTimeReply(const std::string& body, const std::function<void(int32_t)>& success,
                         const std::function<void(const std::string&)>& error);
    std::vector<engine::HttpRequestHandle> pending_;
};

} // namespace game
