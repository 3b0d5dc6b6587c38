// The platform numbers that the login record's os member carries.
#pragma once

#include <cstdint>

namespace Vorn::Core {

struct Platform {
    static constexpr std::int32_t ANDROID = 1;
    static constexpr std::int32_t IOS = 2;
    static constexpr std::int32_t WEBGL = 3;
};

} // namespace Vorn::Core
