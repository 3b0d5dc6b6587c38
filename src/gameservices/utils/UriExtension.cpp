// Reading the parts of a link: one query value, the whole query, the address without port and query.
#include "gameservices/utils/UriExtension.h"

#include "engine/net/UrlEncoding.h"

#include <algorithm>
#include <cctype>

namespace Vorn::Extension {

namespace {

// The text before any fragment: "#" ends the query and the path.
std::string_view WithoutFragment(std::string_view uri) {
    return uri.substr(0, uri.find('#'));
}

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

} // namespace

std::optional<std::string> UriExtension::GetQueryParamValue(std::string_view uri,
                                                            std::string_view queryParam) {
    return engine::UrlEncoding::QueryValue(GetQuery(uri), queryParam);
}

std::string UriExtension::GetQuery(std::string_view uri) {
    const std::string_view head = WithoutFragment(uri);
    const std::size_t mark = head.find('?');
    if (mark == std::string_view::npos) return {};
    return std::string(head.substr(mark + 1));
}

std::string UriExtension::GetBaseUrl(std::string_view uri) {
    std::string_view rest = WithoutFragment(uri);
    rest = rest.substr(0, rest.find('?'));
    const std::size_t colon = rest.find("://");
    if (colon == std::string_view::npos || colon == 0) return {};
    const std::string scheme = Lower(rest.substr(0, colon));
    rest.remove_prefix(colon + 3);

    const std::size_t slash = rest.find('/');
    std::string_view authority = rest.substr(0, slash);
    std::string_view path = slash == std::string_view::npos ? std::string_view("/") : rest.substr(slash);
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    std::string_view host = authority;
    if (!host.empty() && host.front() == '[') {
        // An IPv6 literal keeps its brackets; the port follows the closing one.
        const std::size_t close = host.find(']');
        if (close != std::string_view::npos) host = host.substr(0, close + 1);
    } else if (const std::size_t port = host.find(':'); port != std::string_view::npos) {
        host = host.substr(0, port);
    }
    if (host.empty()) return {};
    return scheme + "://" + Lower(host) + std::string(path);
}

} // namespace Vorn::Extension
