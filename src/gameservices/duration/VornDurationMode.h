// Whether a keyed duration timer times any number of keys or one at a time.
#pragma once

#include <cstdint>

namespace Vorn::Core {

enum class VornDurationMode : std::int32_t {
    MultipleKey = 1, // keys are independent
    SingleKey = 2,   // starting a key forgets every other
};

} // namespace Vorn::Core
