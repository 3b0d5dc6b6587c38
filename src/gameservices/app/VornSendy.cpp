// The newsletter calls.
#include "gameservices/app/VornSendy.h"

#include "engine/base/DotNetFormat.h"
#include "gameservices/core/DomainHelper.h"
#include "gameservices/requests/ApiUrl.h"
#include "gameservices/requests/FeatureRequest.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <utility>

namespace Vorn {

namespace {

// Builds an address from a path template and the email, then sends one request per operation: a
// POST to subscribe, a GET to unsubscribe, delete or ask for the status. The first three use
// SendExactOne and report plain success or failure, while the status check uses Send and has
// ParseStatus turn the reply text into the enumeration.
std::string ServicesUrl(const char* pathTemplate, const std::string& email) {
    return ApiUrl::Make(DomainHelper::domainVorn(), pathTemplate, ApiUrl::Segment(email));
}

} // namespace

// The reply "3" becomes Unconfirmed, and text that ParseInt rejects throws. The cast is well
// defined for every parsed number because the enumeration has a fixed 32-bit type.
SendySubscribedStatus VornSendy::ParseStatus(std::string_view reply) {
    const std::optional<std::int32_t> number = engine::DotNetFormat::ParseInt(reply);
    if (!number)
        throw std::invalid_argument("newsletter status \"" + std::string(reply) + "\" is not a number");
    // A status the enumeration does not name (a newer one of the newsletter service) still reaches the
    // caller as its number: only the caller knows what to make of it.
    return static_cast<SendySubscribedStatus>(*number);
}

std::string VornSendy::CustomFieldsJson(const CustomFields& fields) {
    // Starts as an object and not as the default null, so an empty map gives "{}".
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : fields)
        object[key] = value;
    // With the default handler dump throws on invalid UTF-8; replace puts the Unicode replacement
    // character there. The -1 keeps the text on one line.
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void VornSendy::Subscribe(const std::string& email, const std::string& name,
                          const std::optional<CustomFields>& customFields, std::function<void()> onSuccess,
                          ErrorCallback onFail) {
    // Without a client component nothing is built and neither callback runs.
    if (!VornCoreBase::GetInstance()) return;
    std::string url = ServicesUrl(SUBSCRIBE_PATH, email);
    if (!name.empty()) url += "?name=" + ApiUrl::Query(name);
    RequestInfo request(std::move(url), "POST");
    // No map means no body at all, while a map without entries still sends "{}".
    if (customFields) {
        const std::string body = CustomFieldsJson(*customFields);
        request.SetBodyRaw(RequestInfo::Utf8(body));
    }
    FeatureRequest::SendExactOne(std::move(request), std::move(onSuccess), std::move(onFail));
}

void VornSendy::UnSubscribe(const std::string& email, std::function<void()> onSuccess, ErrorCallback onFail) {
    FeatureRequest::SendExactOne(RequestInfo(ServicesUrl(UNSUBSCRIBE_PATH, email), "GET"),
                                 std::move(onSuccess), std::move(onFail));
}

void VornSendy::Delete(const std::string& email, std::function<void()> onSuccess, ErrorCallback onFail) {
    FeatureRequest::SendExactOne(RequestInfo(ServicesUrl(DELETE_PATH, email), "GET"), std::move(onSuccess),
                                 std::move(onFail));
}

void VornSendy::CheckSubscribeStatus(const std::string& email,
                                     std::function<void(SendySubscribedStatus)> onComplete,
                                     ErrorCallback onFail) {
    FeatureRequest::Send<std::string>(
        RequestInfo(ServicesUrl(STATUS_PATH, email), "GET"),
        [onComplete](const std::optional<std::string>& reply) {
            // A missing reply is read as empty text. Parsing comes before the callback test, so an
            // unreadable status throws out of this handler and onComplete does not run.
            const SendySubscribedStatus status = ParseStatus(reply.value_or(std::string()));
            if (onComplete) onComplete(status);
        },
        std::move(onFail));
}

} // namespace Vorn
