// Which addresses house ads may open or download from.
#include "gameservices/ads/AdLinks.h"

#include "engine/base/Log.h"
#include "engine/net/HttpSettings.h"
#include "engine/services/UrlOpener.h"
#include "gameservices/core/DomainHelper.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace Vorn::Ads {

namespace {

// Splits an address into a lower-case scheme and an authority, then decides from those two parts
// whether a link may be opened or a creative downloaded. Both checks start with Split, so an
// address it cannot take apart is refused by either. OpenLink runs the link check itself, so its
// callers need not ask first. The authority is a view into the text given to Split and must not
// outlive it.
struct SplitUrl {
    std::string scheme; // lower case
    std::string_view authority;
};

// None when the text has no "scheme://" or holds a space or a control character anywhere.
std::optional<SplitUrl> Split(std::string_view url) {
    // Read as unsigned: as signed values, UTF-8 bytes from 0x80 up would be negative and fall
    // under the 0x20 test.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return std::nullopt;
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos || schemeEnd == 0) return std::nullopt;
    SplitUrl split;
    split.scheme = std::string(url.substr(0, schemeEnd));
    std::transform(split.scheme.begin(), split.scheme.end(), split.scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string_view rest = url.substr(schemeEnd + 3);
    split.authority = rest.substr(0, rest.find_first_of("/?#"));
    return split;
}

// Cuts the port off at the first colon, but keeps a bracketed IPv6 literal whole: "[::1]:80" gives
// "[::1]". A bracket that is never closed gives an empty host.
std::string_view HostOf(std::string_view authority) {
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        return close == std::string_view::npos ? std::string_view() : authority.substr(0, close + 1);
    }
    return authority.substr(0, authority.find(':'));
}

} // namespace

bool AdLinks::CanOpenLink(std::string_view url) {
    const auto split = Split(url);
    if (!split) return false;
    if (split->scheme == "https") return !split->authority.empty() && !HostOf(split->authority).empty();
    return std::any_of(std::begin(STORE_SCHEMES), std::end(STORE_SCHEMES),
                       [&](const char* scheme) { return split->scheme == scheme; });
}

void AdLinks::OpenLink(const std::string& url) {
    if (!CanOpenLink(url)) {
        engine::Log::Warning("House ad link refused: \"" + url + "\" is neither https nor a store link");
        return;
    }
    engine::UrlOpener::Open(url);
}

bool AdLinks::IsCreativeUrl(std::string_view url) {
    const auto split = Split(url);
    // This must come before HostOf, which would take "user" for the host in "user:pw@host".
    if (!split || split->authority.find('@') != std::string_view::npos ||
        split->authority.find('\\') != std::string_view::npos)
        return false;
    const std::string_view host = HostOf(split->authority);
    if (host.empty()) return false;
    if (split->scheme == "https") return true;
    return split->scheme == "http" && DomainHelper::AllowLoopbackHttp() &&
           engine::HttpSettings::IsLoopbackHost(host);
}

} // namespace Vorn::Ads
