// The body the back end sends with a failing status.
#pragma once

#include "engine/serial/RecordFields.h"

#include <cstdint>
#include <string>

namespace Vorn {

struct ErrorMessage {
    std::int32_t StatusCode = 0; // read, not used
    std::string Message;

    ENGINE_FIELDS(ErrorMessage, StatusCode, Message)
};

} // namespace Vorn
