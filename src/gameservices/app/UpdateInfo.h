// The reply of the app-update check when a newer version exists.
#pragma once

#include "engine/serial/RecordFields.h"

#include <cstdint>
#include <string>

namespace Vorn {

struct UpdateInfo {
    std::int32_t forceUpdate = 0;
    std::string version;
    std::string message;
    std::string link;
    ENGINE_FIELDS(UpdateInfo, forceUpdate, version, message, link)
};

} // namespace Vorn
