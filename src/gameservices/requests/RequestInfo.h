// One request of the client: URL, method, body, content type and time-out, and its transport forms.
#pragma once

#include "engine/net/HttpForm.h"
#include "engine/net/HttpRequest.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Vorn {

class RequestInfo {
public:
    static constexpr const char* JSON_CONTENT_TYPE = "application/json";
    static constexpr const char* MESSAGE_PACK_CONTENT_TYPE = "application/x-msgpack";
    static constexpr int DEFAULT_TIMEOUT = 5;

    using TextCallback = std::function<void(const std::string&)>;

    // An empty body, the JSON content type and a time-out of 5 s, which the senders replace with the
    // component's. A URL that is not absolute is kept as given: the HTTP client refuses it as malformed,
    // which reaches the caller as a connection error instead of an exception here.
    RequestInfo(std::string apiUrl, std::string method, TextCallback callback = {});

    const std::string& uri() const { return uri_; }
    void SetUri(std::string uri) { uri_ = std::move(uri); }
    const std::string& method() const { return method_; }
    void SetMethod(std::string method) { method_ = std::move(method); }
    // Receives the reply text when the background sender carries the request.
    const TextCallback& callback() const { return callback_; }

    int timeout() const { return timeout_; }
    void SetTimeout(int secondTimeout) { timeout_ = secondTimeout; }
    const std::vector<std::uint8_t>& bodyRaw() const { return bodyRaw_; }
    void SetBodyRaw(std::vector<std::uint8_t> bytes) { bodyRaw_ = std::move(bytes); }
    // The bytes of a text body as they are: the text is already UTF-8.
    static std::vector<std::uint8_t> Utf8(std::string_view text) { return {text.begin(), text.end()}; }
    const std::string& contentType() const { return contentType_; }
    void SetContentType(std::string contentType) { contentType_ = std::move(contentType); }
    void SetMessagePackContentType() { contentType_ = MESSAGE_PACK_CONTENT_TYPE; }

    std::string GetApiUrl() const { return uri_; }
    // The body as text when it is a non-empty JSON body, else "".
    std::string GetDataString() const;
    // The runtime log's line for this request answered with `status`: the address, the status, the body
    // size and a JSON body, with secrets masked. The main-loop and the background senders write the same.
    std::string LogLine(long status) const;

    // The main-loop request: the body only when there is one, "Authorization" only with a token,
    // "Content-Type" always, "PackageName".
    engine::HttpRequest ToWebRequest(std::string_view token) const;
    // A form POST: "Authorization" only with a token and no other header; the body is not sent.
    engine::HttpRequest ToMultiPartRequest(engine::HttpForm formData, std::string_view token) const;
    // The background client's request: the body with its content type only when there is one,
    // "Authorization" only with a token, "PackageName".
    engine::HttpRequest ToHttpRequestMessage(std::string_view token) const;

    static void AddHeaderDefault(engine::HttpRequest& request);

private:
    static void AddAuthorization(engine::HttpRequest& request, std::string_view token);

    std::string uri_;
    std::string method_;
    TextCallback callback_;
    std::vector<std::uint8_t> bodyRaw_;
    std::string contentType_ = JSON_CONTENT_TYPE;
    int timeout_ = DEFAULT_TIMEOUT;
};

} // namespace Vorn
