// The server clock's reply.
#pragma once

#include "engine/serial/RecordFields.h"

#include <optional>
#include <string>

namespace game {

struct TimeData {
    std::string code;
    bool success = false;
    std::optional<std::string> data; // a date and time
    std::string msg;
    ENGINE_FIELDS(TimeData, code, success, data, msg)
};

} // namespace game
