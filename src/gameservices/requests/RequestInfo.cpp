// The request record and its three transport forms.
#include "gameservices/requests/RequestInfo.h"

#include "engine/base/SecretMask.h"
#include "gameservices/core/AppInfoUtils.h"

namespace Vorn {

// Holds the parts of one request and turns them into an engine HTTP request in three ways, leaving
// the record unchanged so that it can be converted again. Body, content type and time-out have to
// be set before the conversion, which copies the values of that moment. The token is handed in at
// conversion and is not stored here.
RequestInfo::RequestInfo(std::string apiUrl, std::string method, TextCallback callback)
    : uri_(std::move(apiUrl))
    , method_(std::move(method))
    , callback_(std::move(callback)) {}

std::string RequestInfo::GetDataString() const {
    // The comparison is exact: "application/json; charset=utf-8" gives "" too.
    if (bodyRaw_.empty() || contentType_ != JSON_CONTENT_TYPE) return {};
    return std::string(bodyRaw_.begin(), bodyRaw_.end());
}

std::string RequestInfo::LogLine(long status) const {
    const std::string data = GetDataString();
    // The count comes from the raw bytes, so a 12-byte MessagePack body logs "send 12 bytes" while
    // its content stays out of the line.
    return engine::SecretMask::UrlForLog(GetApiUrl()) + ": " + std::to_string(status) + " send " +
           std::to_string(bodyRaw_.size()) + " bytes \n" +
           (data.empty() ? std::string() : engine::SecretMask::JsonForLog(data));
}

void RequestInfo::AddHeaderDefault(engine::HttpRequest& request) {
    request.headers.Set("PackageName", Utilities::Utils::GetPackageName());
}

void RequestInfo::AddAuthorization(engine::HttpRequest& request, std::string_view token) {
    // No token, no header at all: an empty "Bearer " would read as a refused credential.
    if (!token.empty()) request.headers.Set("Authorization", "Bearer " + std::string(token));
}

engine::HttpRequest RequestInfo::ToWebRequest(std::string_view token) const {
    engine::HttpRequest request;
    request.method = method_;
    request.url = uri_;
    request.timeoutSeconds = timeout_;
    if (!bodyRaw_.empty()) request.body = bodyRaw_;
    AddAuthorization(request, token);
    request.headers.Set("Content-Type", contentType_);
    AddHeaderDefault(request);
    return request;
}

engine::HttpRequest RequestInfo::ToMultiPartRequest(engine::HttpForm formData, std::string_view token) const {
    // method_ and contentType_ take no part: PostForm builds the request from the address and the
    // form alone.
    engine::HttpRequest request = engine::HttpRequest::PostForm(uri_, std::move(formData));
    request.timeoutSeconds = timeout_;
    AddAuthorization(request, token);
    return request;
}

engine::HttpRequest RequestInfo::ToHttpRequestMessage(std::string_view token) const {
    engine::HttpRequest request;
    request.method = method_;
    request.url = uri_;
    request.timeoutSeconds = timeout_;
    if (!bodyRaw_.empty()) request.SetBody(bodyRaw_, contentType_);
    AddAuthorization(request, token);
    AddHeaderDefault(request);
    return request;
}

} // namespace Vorn
