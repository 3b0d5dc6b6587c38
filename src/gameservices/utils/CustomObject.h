// The sample record of the client's samples; nothing reads or writes it.
#pragma once

#include "gameservices/utils/DateTime.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn {

struct CustomObject {
    std::string address;
    std::int32_t age = 0;
    DateTime birthDay{};
    bool isMale = false;
    std::int64_t updateTime = 0;
    std::vector<std::int32_t> progress;
};

} // namespace Vorn
