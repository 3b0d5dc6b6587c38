// Whether a resource was earned or spent, sent by number.
#pragma once

#include <cstdint>

namespace Vorn {

enum class FlowType : std::int32_t { earn = 1, spend = 2 };

} // namespace Vorn
