// The body format of the login and the event batches.
#pragma once

#include <cstdint>

namespace Vorn {

enum class RequestContentType : std::int32_t { Json = 0, MessagePack = 1 };

} // namespace Vorn
