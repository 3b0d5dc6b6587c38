// The login reply's defaults.
#include "gameservices/core/LoginResponse.h"

#include "gameservices/core/ClientTunables.h"

namespace Vorn {

// Copies the tunables at construction, so numbers stored by one login become the defaults for the
// next reply.
LoginResponse::LoginResponse()
    : logBatchSize(Utilities::Constants::LogBatchSize)
    , delayTimeSendScore(Utilities::Constants::DelayTimeSendScore)
    , delaySendTimePlay(Utilities::Constants::DelaySendTimePlay) {}

} // namespace Vorn
