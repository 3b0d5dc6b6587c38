// The counter that the client's duration timers measure in: the client component's whole seconds.
#pragma once

#include <cstdint>

namespace Vorn {

// The awake client's one-second counter; 0 while there is none, so a timer used before the client
// exists counts nothing instead of failing.
std::int32_t ClientTimeCount();

} // namespace Vorn
