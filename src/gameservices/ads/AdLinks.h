// Which addresses house ads may open or download from.
#pragma once

#include <string>
#include <string_view>

namespace Vorn::Ads {

class AdLinks {
public:
    // The store schemes an install link may use besides https.
    static constexpr const char* STORE_SCHEMES[] = {"market", "itms-apps"};

    // https with a host, or one of the store schemes; no spaces or control characters. Anything else
    // (other schemes, local files, text that a shell would read) is never handed to the URL opener.
    static bool CanOpenLink(std::string_view url);
    // Hands the link to the platform's URL opener when it may be opened; a refused link is logged.
    static void OpenLink(const std::string& url);

    // Where a creative may be downloaded from: https with a host, or plain http to a loopback host
    // while the client allows it (tests against a local server); no user part, spaces or control
    // characters.
    static bool IsCreativeUrl(std::string_view url);
};

} // namespace Vorn::Ads
