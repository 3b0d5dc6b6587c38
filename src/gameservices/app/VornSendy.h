// The player's subscription to the maker's newsletter: subscribe, unsubscribe, delete, status.
#pragma once

#include "gameservices/app/SendySubscribedStatus.h"
#include "gameservices/core/VornCoreBase.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Vorn {

// Every call goes to the services host with the bearer token required and does nothing at all while no
// client component exists. The address is one percent-encoded path segment.
class VornSendy {
public:
    using CustomFields = std::map<std::string, std::string>;

    static constexpr const char* SUBSCRIBE_PATH = "/api/sendy/subscribe/{0}";
    static constexpr const char* UNSUBSCRIBE_PATH = "/api/sendy/unsubscribe/{0}";
    static constexpr const char* DELETE_PATH = "/api/sendy/subscribers/delete/{0}";
    static constexpr const char* STATUS_PATH = "/api/sendy/subscribers/status/{0}";

    // Exactly the reply "1" succeeds; any other reply is onFail(200, ""). The name is added as a query
    // value only when it is not empty; the custom fields go as a JSON object only when given.
    static void Subscribe(const std::string& email, const std::string& name,
                          const std::optional<CustomFields>& customFields, std::function<void()> onSuccess,
                          ErrorCallback onFail);
    static void UnSubscribe(const std::string& email, std::function<void()> onSuccess, ErrorCallback onFail);
    static void Delete(const std::string& email, std::function<void()> onSuccess, ErrorCallback onFail);
    // The reply is a status number; one that is no number, or names no status, ends in onFail(500, why).
    static void CheckSubscribeStatus(const std::string& email,
                                     std::function<void(SendySubscribedStatus)> onComplete,
                                     ErrorCallback onFail);

    // The status a reply's whole number gives, named or not; throws std::invalid_argument for a reply that is
    // not a 32-bit whole number.
    static SendySubscribedStatus ParseStatus(std::string_view reply);
    // The custom fields as one JSON object, the texts escaped (ill-formed UTF-8 replaced).
    static std::string CustomFieldsJson(const CustomFields& fields);
};

} // namespace Vorn
