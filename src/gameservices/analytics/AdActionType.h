// What the player did with an advertisement, sent by number.
#pragma once

#include <cstdint>

namespace Vorn {

enum class AdActionType : std::int32_t { show = 1, click = 2, view = 3 };

} // namespace Vorn
