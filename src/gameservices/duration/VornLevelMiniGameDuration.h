// The mini-game level timer: one game level at a time, keyed game name + "_" + level, kept across runs.
#pragma once

#include "gameservices/duration/DurationSingleton.h"
#include "gameservices/duration/VornDuration.h"

#include <string>

namespace Vorn {

class VornLevelMiniGameDuration : public Core::VornDuration<std::string>,
                                  public DurationSingleton<VornLevelMiniGameDuration> {
public:
    static constexpr const char* KEY_DATA = "vorn_level_mini_game_duration";

    VornLevelMiniGameDuration();

    static std::string GetKey(const std::string& gameName, const std::string& level) {
        return gameName + "_" + level;
    }
    static void StartLevel(const std::string& gameName, const std::string& level);
    static std::int32_t EndLevel(const std::string& gameName, const std::string& level);
};

} // namespace Vorn
