// A thread-safe HTTP client for background threads: Send blocks until the exchange ends.
#pragma once

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

#include <stop_token>

namespace engine {

// Cheap to make: one per exchange is fine. Each Send has its own transfer, so any number of
// threads may send at once. The same rules as the main-loop client hold: TLS verification on,
// plain http only to loopback unless allowed, "not reachable" without sending while the network
// is off. The request's time-out bounds the wait; a stop request (the background thread's token
// at shutdown) ends it at once with a connection error "Request aborted".
class BlockingHttpClient {
public:
    HttpResponse Send(const HttpRequest& request, std::stop_token stop = {}) const;
};

} // namespace engine
