// The MessagePack form of an event batch, written directly: the hot path of analytics logging.
#pragma once

#include "gameservices/analytics/EventItem.h"

#include <cstdint>
#include <vector>

namespace Vorn::Core {

// The same bytes as the record writer gives (an array of [eventName, [[name, value], ...]], strings and
// arrays in their smallest forms, nil for an absent list), without building a document first.
class EventBatchWriter {
public:
    static std::vector<std::uint8_t> ToMsgPack(const std::vector<EventItem>& batch);
};

} // namespace Vorn::Core
