// The outcome of one HTTP request: its category, status, the transport's error text and the body.
#pragma once

#include "engine/net/HttpHeaders.h"
#include "engine/net/HttpRequest.h"

#include <string>

namespace engine {

enum class HttpResult {
    Success,
    // Nothing usable came back: no network, refused or malformed address, connection failure,
    // time-out, or a connection that broke off mid-reply.
    ConnectionError,
    // The server answered with a status of 400 or more (600, the maintenance status, included).
    ProtocolError,
    // A reply came but could not be taken: larger than the request allows, or a download that
    // could not be written.
    DataProcessingError,
};

const char* HttpResultName(HttpResult result);

struct HttpResponse {
    // The texts of the answers given without sending.
    static constexpr const char* NOT_REACHABLE = "Network is not reachable";
    static constexpr const char* INSECURE_REFUSED = "Insecure connection not allowed";
    static constexpr const char* MALFORMED_URL = "Malformed URL";

    HttpResult result = HttpResult::ConnectionError;
    long status = 0;          // 0 when no reply came
    std::string reasonPhrase; // from the status line; the standard phrase when the server sent none
    // "" on success; for a protocol error the status line ("HTTP/1.1 404 Not Found"); otherwise
    // what went wrong ("Request timeout", "Cannot connect to destination host", ...).
    std::string error;
    HttpHeaders headers;
    HttpBytes body; // for a download: the body of an error reply only (success goes to the file)

    bool ok() const { return result == HttpResult::Success; }
    std::string BodyText() const { return ToText(body); }
};

// The standard reason phrase of a status ("Not Found"), or "Unknown HTTP Error".
const char* StandardReasonPhrase(long status);

} // namespace engine
