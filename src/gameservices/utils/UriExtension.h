// Reading the parts of a link: one query value, the whole query, the address without port and query.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Vorn::Extension {

class UriExtension {
public:
    // The decoded value of the first parameter named `queryParam`; none when it is absent.
    static std::optional<std::string> GetQueryParamValue(std::string_view uri, std::string_view queryParam);
    // The query without its leading "?" and without a fragment; "" when there is none.
    static std::string GetQuery(std::string_view uri);
    // scheme + "://" + host + path, without user, port, query or fragment; "" for a text that is not an
    // absolute address.
    static std::string GetBaseUrl(std::string_view uri);
};

} // namespace Vorn::Extension
