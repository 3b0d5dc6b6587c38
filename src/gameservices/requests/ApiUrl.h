// Request addresses from a base URL and a path template, with every inserted value percent-encoded.
#pragma once

#include "engine/base/DotNetFormat.h"
#include "engine/net/UrlEncoding.h"

#include <string>
#include <string_view>

namespace Vorn {

class ApiUrl {
public:
    // One path segment: '/', '?', '#' and '%' are encoded, so a server-supplied id can never reach
    // another route or add a query. "." and ".." are spelled "%2E" and "%2E%2E", which no HTTP client
    // folds away as a dot segment.
    static std::string Segment(std::string_view value) {
        if (value == "." || value == "..") {
            std::string dots;
            for (std::size_t i = 0; i < value.size(); ++i)
                dots += "%2E";
            return dots;
        }
        return engine::UrlEncoding::EscapePathSegment(value);
    }

    // One query value: only unreserved characters stay, so '&', '=', '+' and '#' cannot cut or add a
    // parameter.
    static std::string Query(std::string_view value) { return engine::UrlEncoding::EscapeData(value); }

    // base + the template with {0}, {1}... replaced by the already-encoded values. The template is
    // filled before the base is prepended, so a brace in a host's address is never read as a placeholder.
    template <class... Encoded>
    static std::string Make(std::string_view base, std::string_view pathTemplate, const Encoded&... encoded) {
        std::string url(base);
        if constexpr (sizeof...(Encoded) == 0) {
            url += pathTemplate;
        } else {
            url += engine::DotNetFormat::Format(pathTemplate, encoded...);
        }
        return url;
    }
};

} // namespace Vorn
