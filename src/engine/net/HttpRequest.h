// One HTTP request as the clients send it: method, absolute URL, headers, body, time-out.
#pragma once

#include "engine/net/HttpForm.h"
#include "engine/net/HttpHeaders.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using HttpBytes = std::vector<std::uint8_t>;

HttpBytes ToBytes(std::string_view text);
std::string ToText(const HttpBytes& bytes);

struct HttpRequest {
    // Replies are kept in memory up to this size unless a request says otherwise; a larger reply
    // is refused rather than allowed to exhaust memory.
    static constexpr std::size_t DEFAULT_MAX_RESPONSE_BYTES = 32u * 1024u * 1024u;

    std::string method = "GET";
    std::string url; // absolute: "https://host/path?query"
    HttpHeaders headers;
    HttpBytes body; // sent only when not empty (or when the method is POST)
    // Whole seconds for the whole exchange; 0 or less means no limit.
    int timeoutSeconds = 0;
    // When set, the request is a multipart form POST: `body` and any Content-Type header are not sent.
    std::optional<HttpForm> form;
    std::size_t maxResponseBytes = DEFAULT_MAX_RESPONSE_BYTES;

    static HttpRequest Get(std::string url);
    static HttpRequest Post(std::string url, HttpBytes body, std::string_view contentType);
    static HttpRequest PostForm(std::string url, HttpForm form);

    // Sets the body and its media type (the Content-Type header).
    void SetBody(HttpBytes bytes, std::string_view contentType);
    void SetBody(std::string_view text, std::string_view contentType);

    // "POST https://host/path (12 bytes) [Authorization: Bearer abcd***[40]]" for the log.
    std::string ToLogString() const;
};

} // namespace engine
