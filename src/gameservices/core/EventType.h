// How an analytics event is sent: at once, or in a batch.
#pragma once

#include <cstdint>

namespace Vorn {

enum class EventType : std::int32_t { SendNow = 0, SendBatch = 1 };

} // namespace Vorn
