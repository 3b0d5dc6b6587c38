// One HTTP request as the clients send it.
#include "engine/net/HttpRequest.h"

#include "engine/base/SecretMask.h"

namespace engine {

// Builds requests for the common cases and describes them for the log. Post sets its body through
// SetBody, which also replaces any earlier Content-Type, while PostForm fills only the form and
// leaves body and headers empty. ToLogString gives the body's size or the number of parts, not
// their contents.
HttpBytes ToBytes(std::string_view text) {
    return HttpBytes(text.begin(), text.end());
}

std::string ToText(const HttpBytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

HttpRequest HttpRequest::Get(std::string url) {
    HttpRequest request;
    request.url = std::move(url);
    return request;
}

HttpRequest HttpRequest::Post(std::string url, HttpBytes body, std::string_view contentType) {
    HttpRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.SetBody(std::move(body), contentType);
    return request;
}

HttpRequest HttpRequest::PostForm(std::string url, HttpForm form) {
    HttpRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.form = std::move(form);
    return request;
}

void HttpRequest::SetBody(HttpBytes bytes, std::string_view contentType) {
    body = std::move(bytes);
    headers.Set("Content-Type", contentType);
}

void HttpRequest::SetBody(std::string_view text, std::string_view contentType) {
    // Copies the text into bytes, which the other overload then moves into the body.
    SetBody(ToBytes(text), contentType);
}

std::string HttpRequest::ToLogString() const {
    std::string out = method + " " + SecretMask::UrlForLog(url);
    // The form comes before the body here, as it does in HttpTransfer::Prepare.
    if (form) {
        out += " (form of " + std::to_string(form->parts().size()) + " parts)";
    } else if (!body.empty()) {
        out += " (" + std::to_string(body.size()) + " bytes)";
    }
    if (!headers.empty()) out += " [" + headers.ToLogString() + "]";
    return out;
}

} // namespace engine
