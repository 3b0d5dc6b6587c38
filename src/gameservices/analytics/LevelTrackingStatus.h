// How a level ended, sent by member name.
#pragma once

#include <cstdint>
#include <string>

namespace Vorn {

enum class LevelTrackingStatus : std::int32_t { start = 0, win = 1, lose = 2, quit = 3 };

// The member name; a value that is no member travels as its number.
inline std::string ToString(LevelTrackingStatus status) {
    switch (status) {
    case LevelTrackingStatus::start:
        return "start";
    case LevelTrackingStatus::win:
        return "win";
    case LevelTrackingStatus::lose:
        return "lose";
    case LevelTrackingStatus::quit:
        return "quit";
    }
    return std::to_string(static_cast<std::int32_t>(status));
}

} // namespace Vorn
