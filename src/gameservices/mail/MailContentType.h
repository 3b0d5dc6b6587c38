// The kinds of mailbox message.
#pragma once

#include <cstdint>

namespace Vorn {

// There is no kind 0.
enum class MailContentType : std::int32_t { Normal = 1, Reward = 2, OpenLink = 3, Input = 4 };

} // namespace Vorn
