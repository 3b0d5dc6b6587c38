// The login reply: token, server clock, user id, tunables and flags.
#pragma once

#include "engine/serial/RecordFields.h"

#include <cstdint>
#include <string>

namespace Vorn {

struct LoginResponse {
    std::string accessToken;  // empty: the login did not succeed
    std::int64_t utcTime = 0; // the server's UTC time in ticks (100 ns since 0001-01-01)
    std::string userId;
    int logBatchSize;
    int delayTimeSendScore;
    int delaySendTimePlay;
    bool isTest = false;
    bool isNew = false;
    bool allowTracking = false;

    // The three numbers start at the client's current values, so a reply that lacks them changes nothing.
    LoginResponse();

    ENGINE_FIELDS(LoginResponse, accessToken, utcTime, userId, logBatchSize, delayTimeSendScore,
                  delaySendTimePlay, isTest, isNew, allowTracking)
};

} // namespace Vorn
