// The level timer: one level at a time, kept across runs.
#pragma once

#include "gameservices/duration/DurationSingleton.h"
#include "gameservices/duration/VornDuration.h"

#include <string>

namespace Vorn {

class VornLevelDuration : public Core::VornDuration<std::string>,
                          public DurationSingleton<VornLevelDuration> {
public:
    static constexpr const char* KEY_DATA = "vorn_level_duration";

    VornLevelDuration();

    // Starting a level forgets every other level's timer.
    static void StartLevel(const std::string& level);
    static std::int32_t EndLevel(const std::string& level);
    static std::int32_t GetLevelDuration(const std::string& level);
    static void RemoveLevel(const std::string& level);
};

} // namespace Vorn
