// A player's standing with the maker's newsletter, as the back end numbers it.
#pragma once

#include <cstdint>

namespace Vorn {

enum class SendySubscribedStatus : std::int32_t {
    None = 0,
    Subscribed = 1,
    Unsubscribed = 2,
    Unconfirmed = 3,
    Bounced = 4,
    SoftBounced = 5,
    Complained = 6,
};

} // namespace Vorn
