// Where a task or quest stands, sent by member name.
#pragma once

#include <cstdint>
#include <string>

namespace Vorn {

enum class TaskQuestStatus : std::int32_t { start = 0, candone = 1, done = 2 };

// The member name; a value that is no member travels as its number.
inline std::string ToString(TaskQuestStatus status) {
    switch (status) {
    case TaskQuestStatus::start:
        return "start";
    case TaskQuestStatus::candone:
        return "candone";
    case TaskQuestStatus::done:
        return "done";
    }
    return std::to_string(static_cast<std::int32_t>(status));
}

} // namespace Vorn
