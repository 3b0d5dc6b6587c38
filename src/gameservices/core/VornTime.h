// The server's clock: one request for the back end's UTC time.
#pragma once

#include "gameservices/utils/DateTime.h"

#include <functional>
#include <string>

namespace Vorn {

class VornTime {
public:
    static constexpr const char* TIME_PATH = "/api/time/utctime";

    // The active services host + "/api/time/utctime".
    static std::string TimeUrl();

    // The reply is a tick count; onSuccess gets that instant. A reply that is not a whole number calls
    // neither callback; a request error calls onFail with its text; nothing happens without a client.
    // The client must be logged in.
    static void GetUTCTime(std::function<void(DateTime)> onSuccess,
                           std::function<void(const std::string&)> onFail);
};

} // namespace Vorn
